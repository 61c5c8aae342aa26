// The demo service's registration and password endpoints, called through the
// router as the service calls them.
#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <map>
#include <string>

#include "DemoRoutes.h"
#include "DemoState.h"

namespace {
struct AccountDemo : DemoRoutes {
    AccountDemo() : DemoRoutes(registerAccountEndpoints) {}
    std::string code(const std::string& phone) { return state.smsCodes[phone]; }
};
}  // namespace

TEST(DemoRegistration, ACodeForANewNumberThenTheFormLogsIn) {
    AccountDemo d;
    EXPECT_EQ(d.rcd("POST", "/sendPCode", {{"phoneReg", "1391234567"}}), "M0002");
    EXPECT_EQ(d.rcd("POST", "/sendPCode", {{"phoneReg", DemoState::kDemoPhone}}), "M0003");
    EXPECT_EQ(d.rcd("POST", "/sendPCode", {{"phoneReg", "13912345678"}}), "R0001");
    std::map<std::string, std::string> form = {{"user.phone", "13912345678"}, {"user.password", "pass1234"},
                                               {"codeReg", "000000"}, {"way", "3"}, {"appType", "0"}};
    if (d.code("13912345678") == "000000") form["codeReg"] = "000001";
    EXPECT_EQ(d.rcd("POST", "/reg", form), "M0004");
    form["codeReg"] = d.code("13912345678");
    Value answer = d.callWithoutToken("POST", "/reg", form);
    ASSERT_EQ(answer["rcd"].stringValue(), "R0001");
    DemoUser* user = d.state.userByToken(answer["token"].stringValue());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->phone, "13912345678");
    EXPECT_EQ(answer["userId"].stringValue(), user->userId);
    EXPECT_EQ(d.rcd("POST", "/reg", form), "M0003");  // once only
    EXPECT_EQ(d.rcd("POST", "/login", {{"username", "13912345678"}, {"password", "pass1234"}}), "R0001");
}

TEST(DemoRegistration, LoginPasswordRecoveryMakesTheCodeTheTemporaryPassword) {
    AccountDemo d;
    EXPECT_EQ(d.rcd("POST", "/sendPCodeb", {{"phoneReg", "13912345678"}}), "M0006");
    EXPECT_EQ(d.rcd("POST", "/sendPCodeb", {{"phoneReg", DemoState::kDemoPhone}}), "R0001");
    std::string code = d.code(DemoState::kDemoPhone);
    EXPECT_EQ(d.rcd("POST", "/checklogp", {{"phone", DemoState::kDemoPhone}, {"codeReg", ""}}), "M0004");
    EXPECT_EQ(d.rcd("POST", "/checklogp", {{"phone", DemoState::kDemoPhone}, {"codeReg", code}}), "R0001");
    EXPECT_EQ(d.rcd("POST", "/login", {{"username", DemoState::kDemoPhone}, {"password", code}}), "R0001");
    EXPECT_EQ(d.rcd("POST", "/checklogp", {{"phone", DemoState::kDemoPhone}, {"codeReg", code}}), "M0004");  // used up
}

TEST(DemoPasswords, LoginPasswordChangesByGetOrPostWithTheCurrentOne) {
    AccountDemo d;
    for (const char* method : {"GET", "POST"}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(d.rcd(method, "/userLoginPwdUpdate", {{"oldPassword", "abc12345"}, {"newPassword", "x"}}), "U0000");
        std::string current = d.state.userByPhone(DemoState::kDemoPhone)->password;
        EXPECT_EQ(d.rcd(method, "/userLoginPwdUpdate", {{"token", d.token}, {"oldPassword", "wrong"}, {"newPassword", "n1"}}),
                  "M0007");
        EXPECT_EQ(d.rcd(method, "/userLoginPwdUpdate", {{"token", d.token}, {"oldPassword", current}, {"newPassword", ""}}),
                  "M0008");
        EXPECT_EQ(d.rcd(method, "/userLoginPwdUpdate",
                        {{"token", d.token}, {"oldPassword", current}, {"newPassword", current + "1"}}),
                  "R0001");
        EXPECT_EQ(d.state.userByPhone(DemoState::kDemoPhone)->password, current + "1");
    }
}

TEST(DemoPasswords, TransactionPasswordChangeAndBothRecoveries) {
    AccountDemo d;
    DemoUser* user = d.state.userByPhone(DemoState::kDemoPhone);
    // Change: the current one is needed, and a new one alone is refused.
    EXPECT_EQ(d.rcd("GET", "/userSafePwdUpdate", {{"token", d.token}, {"oldPassword", "nope"}, {"newPassword", "pay12345"}}),
              "M0009");
    // The set form, which has no field for the old one, is told where to change it.
    const Value set = d.call("POST", "/userSafePwdUpdate", {{"newPassword", "pay12345"}});
    EXPECT_EQ(set["rcd"].stringValue(), "M0009");
    EXPECT_EQ(set["rmg"].stringValue(), "交易密码已设置,如需修改请在账户设置中修改交易密码");
    EXPECT_EQ(d.rcd("GET", "/userSafePwdUpdate",
                    {{"token", d.token}, {"oldPassword", DemoState::kDemoPayPassword}, {"newPassword", "pay12345"}}),
              "R0001");
    EXPECT_EQ(user->payPassword, "pay12345");

    // Live recovery: identity tail, code, new password.
    EXPECT_EQ(d.rcd("POST", "/sendPCodeb", {{"token", d.token}, {"phoneReg", user->phone}}), "R0001");
    std::map<std::string, std::string> reset = {{"token", d.token}, {"newPassword", "pay88888"},
                                                {"codeReq", d.code(user->phone)}, {"cardId", "00000000"}};
    EXPECT_EQ(d.rcd("GET", "/lostSafePwd", reset), "M0010");
    reset["cardId"] = user->idCard.substr(user->idCard.size() - 8);
    EXPECT_EQ(d.rcd("GET", "/lostSafePwd", reset), "R0001");
    EXPECT_EQ(user->payPassword, "pay88888");

    // Older recovery: a code to the session's number, the login password, then the new one alone.
    EXPECT_EQ(d.rcd("GET", "/sendPCodeUser", {{"token", "(null)"}}), "U0000");
    EXPECT_EQ(d.rcd("GET", "/sendPCodeUser", {{"token", d.token}}), "R0001");
    std::string code = d.code(user->phone);
    EXPECT_EQ(d.rcd("POST", "/lostSafePwd", {{"token", d.token}, {"oldPassword", "wrong"}, {"codeReq", code}}), "M0007");
    EXPECT_EQ(d.rcd("POST", "/lostSafePwd", {{"token", d.token}, {"oldPassword", user->password}, {"codeReq", code}}),
              "R0001");
    EXPECT_EQ(d.rcd("POST", "/userSafePwdUpdate", {{"token", d.token}, {"newPassword", "pay77777"}}), "R0001");
    EXPECT_EQ(user->payPassword, "pay77777");
    EXPECT_EQ(d.rcd("POST", "/userSafePwdUpdate", {{"token", d.token}, {"newPassword", "pay66666"}}), "M0009");  // once
}

// A session alone never sets a password: every form that carries one, sent with
// nothing but the member's token and what the service hands that token (the name
// and ID number of "/bankTo"), is refused and leaves both passwords as they were;
// a transaction password changes only with the old one or on recovery (the SMS
// code with the ID number, or with the login password).
TEST(DemoPasswords, ASessionAloneNeverSetsAPassword) {
    struct Member {
        const char* name;
        const char* payPassword;  // as set
        const char* withItsOwn;   // what a binding with the one set is told
    };
    // A wrong password is told alike to both, with what a member whose password
    // the form cannot take does first; the form takes 8 to 20 characters, so the
    // demo member's own six are refused as a form, as any six are.
    const Member members[] = {
        {"the demo member", DemoState::kDemoPayPassword, "M0036"},
        {"a member with a password the form takes", "pay12345", "R0001"},
    };
    const std::string bindingRefusal =
        "交易密码错误,请输入您已设置的交易密码。如您的交易密码不是8-20个字符,请先在账户设置的“修改交易密码”中用原交易密码改为8-20个字符,再绑卡";
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        AccountDemo d;
        registerWalletEndpoints(d.router);
        DemoUser& user = d.user();
        user.payPassword = m.payPassword;
        const std::string login = user.password;
        const Value card = d.call("GET", "/bankTo");
        ASSERT_EQ(card["rcd"].stringValue(), "R0001");
        const std::map<std::string, std::string> binding = {
            {"btype", "1"},         {"cashBank.cardNo", "6222020000000000018"}, {"cashBank.bankName", "中国工商银行"},
            {"bankId", "1"},        {"cashBank.branch", "上海分行"},            {"realName", card["realName"].stringValue()},
            {"idNo", card["idNo"].stringValue()}, {"cardNo", "6222020000000000018"}, {"phone", card["phone"].stringValue()}};
        auto with = [](std::map<std::string, std::string> fields, std::map<std::string, std::string> more) {
            for (auto& [k, v] : more) fields[k] = v;
            return fields;
        };
        struct Try {
            const char* name;
            const char* method;
            const char* path;
            std::map<std::string, std::string> fields;
            const char* rcd;
        };
        const Try tries[] = {
            {"a live binding with a new card", "POST", "/bankSignSave", with(binding, {{"safepwd", "anything"}}), "M0005"},
            {"a live binding with a long one", "POST", "/bankSignSave", with(binding, {{"safepwd", "anything-else-12345"}}), "M0005"},
            {"a change without the old one", "POST", "/userSafePwdUpdate", {{"newPassword", "anything"}}, "M0009"},
            {"a change with a wrong old one", "GET", "/userSafePwdUpdate", {{"oldPassword", "x"}, {"newPassword", "anything"}}, "M0009"},
            {"a recovery without a code sent", "GET", "/lostSafePwd",
             {{"newPassword", "anything"}, {"codeReq", DemoState::kSmsCode}, {"cardId", user.idCard.substr(user.idCard.size() - 8)}},
             "M0004"},
            {"a login-password change without the old one", "GET", "/userLoginPwdUpdate", {{"newPassword", "anything"}}, "M0007"},
        };
        for (const Try& t : tries) {
            SCOPED_TRACE(t.name);
            const Value answer = d.call(t.method, t.path, t.fields);
            EXPECT_EQ(answer["rcd"].stringValue(), t.rcd) << answer.toJson();
            EXPECT_EQ(user.payPassword, m.payPassword);
            EXPECT_EQ(user.password, login);
        }
        EXPECT_EQ(d.call("POST", "/bankSignSave", with(binding, {{"safepwd", "anything"}}))["rmg"].stringValue(), bindingRefusal);
        EXPECT_FALSE(user.extra.has("bankSigning")) << "no card signed";
        // With the password set (one the form takes), the card is signed, and the password stays.
        EXPECT_EQ(d.call("POST", "/bankSignSave", with(binding, {{"safepwd", m.payPassword}}))["rcd"].stringValue(), m.withItsOwn);
        EXPECT_EQ(user.payPassword, m.payPassword);
        EXPECT_EQ(user.extra.has("bankSigning"), std::string(m.withItsOwn) == "R0001");
    }
}

// The older recovery (login password and SMS code) lets the session that made it
// set the new transaction password alone, once: not another session of the member.
TEST(DemoPasswords, TheOlderRecoveryLetsOnlyItsOwnSessionSetTheNewPassword) {
    AccountDemo d;
    DemoUser& user = d.user();
    const std::string other = d.state.openSession(user.phone);
    ASSERT_EQ(d.call("GET", "/sendPCodeUser")["rcd"].stringValue(), "R0001");
    ASSERT_EQ(d.call("POST", "/lostSafePwd", {{"oldPassword", user.password}, {"codeReq", d.code(user.phone)}})["rcd"].stringValue(),
              "R0001");
    EXPECT_EQ(d.callWithToken("POST", "/userSafePwdUpdate", other, {{"newPassword", "other999"}})["rcd"].stringValue(), "M0009");
    EXPECT_EQ(user.payPassword, DemoState::kDemoPayPassword);
    EXPECT_EQ(d.call("POST", "/userSafePwdUpdate", {{"newPassword", "mine9999"}})["rcd"].stringValue(), "R0001");
    EXPECT_EQ(user.payPassword, "mine9999");
    EXPECT_EQ(d.call("POST", "/userSafePwdUpdate", {{"newPassword", "again999"}})["rcd"].stringValue(), "M0009");
}
