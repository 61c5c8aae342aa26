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
    EXPECT_EQ(d.rcd("POST", "/userSafePwdUpdate", {{"token", d.token}, {"newPassword", "pay12345"}}), "M0009");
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
