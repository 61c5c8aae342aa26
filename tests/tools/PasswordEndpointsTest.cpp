// The demo service's registration and password endpoints, called through the
// router as the service calls them.
#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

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

namespace {

// The demo member's routes of every group, for the requests that check a password.
struct GuessDemo : AccountDemo {
    GuessDemo() {
        registerWalletEndpoints(router);
        registerInvestEndpoints(router);
    }
    // The service restarted: its state saved, a fresh one seeded and the save restored.
    void restart() {
        const Value saved = Value::parse(state.snapshot().toJson());
        state.seed();
        ASSERT_TRUE(state.restore(saved));
    }
    Value login(const std::string& password) {
        return callWithoutToken("POST", "/login", {{"username", DemoState::kDemoPhone}, {"password", password}});
    }
};

const char* const kLoginLocked = "密码错误次数过多,请通过“忘记密码”重置";
const char* const kPayLocked = "交易密码错误次数过多,请在账户设置的“修改交易密码”中通过“忘记交易密码”重置";

}  // namespace

// Guessing is counted per member and credential: four wrong in a row are told as
// wrong, a right one then starts the count again; the fifth wrong in a row
// refuses that password, the right one too, with its own code and text (a count
// the saved state keeps over a restart), until the member recovers it: the SMS
// recovery for the login password, the transaction-password recovery for the
// other. Each credential's count is its own.
TEST(DemoGuessing, FiveWrongInARowRefuseThePasswordUntilItIsRecovered) {
    struct Credential {
        const char* name;
        std::function<Value(GuessDemo&, const std::string&)> tryIt;  // the guess
        std::function<std::string(GuessDemo&)> right;
        const char* wrongRcd;
        const char* lockedRcd;
        const char* lockedText;
        std::function<void(GuessDemo&)> recover;
        std::function<int(const DemoUser&)> count;
    };
    auto withdraw = [](GuessDemo& d, const std::string& pay) {
        return d.call("GET", "/cashSave", {{"cashMoney", "1"}, {"safepwd", pay}});
    };
    const Credential credentials[] = {
        {"the login password", [](GuessDemo& d, const std::string& p) { return d.login(p); },
         [](GuessDemo& d) { return d.user().password; }, "M0001", "M0040", kLoginLocked,
         [](GuessDemo& d) {
             ASSERT_EQ(d.rcd("POST", "/sendPCodeb", {{"phoneReg", DemoState::kDemoPhone}}), "R0001");
             ASSERT_EQ(d.rcd("POST", "/checklogp", {{"phone", DemoState::kDemoPhone}, {"codeReg", DemoState::kSmsCode}}), "R0001");
         },
         [](const DemoUser& u) { return u.loginFails; }},
        {"the transaction password", withdraw, [](GuessDemo& d) { return d.user().payPassword; }, "M0005", "M0041", kPayLocked,
         [](GuessDemo& d) {
             ASSERT_EQ(d.call("GET", "/sendPCodeUser")["rcd"].stringValue(), "R0001");
             const std::string id = d.user().idCard;
             ASSERT_EQ(d.call("GET", "/lostSafePwd", {{"cardId", id.substr(id.size() - 8)}, {"codeReq", DemoState::kSmsCode},
                                                       {"newPassword", "pay12345"}})["rcd"].stringValue(),
                       "R0001");
         },
         [](const DemoUser& u) { return u.payFails; }},
    };
    for (const Credential& c : credentials) {
        SCOPED_TRACE(c.name);
        GuessDemo d;
        const std::string right = c.right(d);
        // Eight wrong, never five in a row: a right one in between starts again.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 4; ++i) {
                const Value answer = c.tryIt(d, "wrong" + std::to_string(i));
                EXPECT_EQ(answer["rcd"].stringValue(), c.wrongRcd) << answer.toJson();
            }
            EXPECT_EQ(c.count(d.user()), 4);
            EXPECT_EQ(c.tryIt(d, right)["rcd"].stringValue(), "R0001") << "a right one before the fifth wrong";
            EXPECT_EQ(c.count(d.user()), 0);
        }

        GuessDemo g;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.tryIt(g, "x" + std::string(i, 'y'))["rcd"].stringValue(), c.wrongRcd);
        const Value fifth = c.tryIt(g, "wrong");
        EXPECT_EQ(fifth["rcd"].stringValue(), c.lockedRcd);
        EXPECT_EQ(fifth["rmg"].stringValue(), c.lockedText);
        EXPECT_EQ(c.tryIt(g, right).toJson(), fifth.toJson()) << "the right one refused too";
        EXPECT_EQ(c.tryIt(g, "another").toJson(), fifth.toJson()) << "told alike whatever is typed";
        // The count is kept in the saved state: a restart does not open it.
        EXPECT_NE(g.state.snapshot().toJson().find(std::string("Fails\":") + std::to_string(DemoState::kMaxWrongPasswords)),
                  std::string::npos);
        g.restart();
        EXPECT_EQ(c.count(g.user()), DemoState::kMaxWrongPasswords);
        EXPECT_EQ(c.tryIt(g, right)["rcd"].stringValue(), c.lockedRcd);
        // The other credential is not refused by this one's count.
        if (std::string(c.lockedRcd) == "M0040") {
            EXPECT_EQ(withdraw(g, DemoState::kDemoPayPassword)["rcd"].stringValue(), "R0001");
        } else {
            EXPECT_EQ(g.login(DemoState::kDemoPassword)["rcd"].stringValue(), "R0001");
        }
        // The recovery opens it, with the recovered password.
        c.recover(g);
        EXPECT_EQ(c.count(g.user()), 0);
        EXPECT_EQ(c.tryIt(g, c.right(g))["rcd"].stringValue(), "R0001");
    }
}

// Every request that checks a transaction password counts into the one count:
// a wrong one at each of five routes refuses it at all of them, the right one
// included; the older recovery (the login password and an SMS code, then the
// new one set by the session that recovered it) opens it again.
TEST(DemoGuessing, EveryRouteWithATransactionPasswordCountsIntoOneCount) {
    GuessDemo d;
    d.user().payPassword = "pay12345";  // one that every form takes
    struct Route {
        const char* method;
        const char* path;
        std::map<std::string, std::string> fields;
        const char* passwordField;
        const char* wrongRcd;
    };
    const std::string card = d.user().cardNo;
    const Route routes[] = {
        {"GET", "/cashSave", {{"cashMoney", "1"}}, "safepwd", "M0005"},
        {"POST", "/rechargeSave", {{"userAccountRecharge.money", "100"}, {"cardNo", card}}, "safepwd", "M0005"},
        {"GET", "/rechargeSave", {{"userAccountRecharge.money", "100"}, {"cardNo", card}}, "safepwd", "M0005"},
        {"POST", "/investDo/1001", {{"tenderMoney", "100"}, {"hongbaoArray", ""}}, "safepwd", "M0005"},
        {"POST", "/zdtzSave", {{"userAuto.autoTenderStatus", "0"}}, "user.payPassword", "M0005"},
        {"GET", "/userSafePwdUpdate", {{"newPassword", "pay99999"}}, "oldPassword", "M0009"},
        {"POST", "/bankSignSave",
         {{"realName", d.user().realName}, {"idNo", d.user().idCard}, {"bankId", "1"}, {"cashBank.cardNo", "6222020000000000018"},
          {"cashBank.branch", "上海分行"}},
         "safepwd", "M0005"},
    };
    auto send = [&](const Route& r, const std::string& password) {
        auto fields = r.fields;
        fields[r.passwordField] = password;
        return d.call(r.method, r.path, fields);
    };
    const size_t count = std::size(routes);
    // Two rounds of five wrong ones (of 8 to 20 characters, as the binding form
    // takes), each going over the routes from where the last one stopped; the
    // older recovery opens it in between.
    for (size_t round = 0, at = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < DemoState::kMaxWrongPasswords; ++i, ++at) {
            const Route& r = routes[at % count];
            SCOPED_TRACE(r.path);
            const Value answer = send(r, "wrong-guess");
            EXPECT_EQ(answer["rcd"].stringValue(), i + 1 < DemoState::kMaxWrongPasswords ? r.wrongRcd : "M0041") << answer.toJson();
        }
        const std::string right = d.user().payPassword;
        for (const Route& r : routes) {
            SCOPED_TRACE(r.path);
            const Value answer = send(r, right);
            EXPECT_EQ(answer["rcd"].stringValue(), "M0041") << answer.toJson();
            EXPECT_EQ(answer["rmg"].stringValue(), kPayLocked);
        }
        EXPECT_EQ(d.user().payPassword, right);
        EXPECT_FALSE(d.user().extra.has("bankSigning"));
        ASSERT_EQ(d.call("GET", "/sendPCodeUser")["rcd"].stringValue(), "R0001");
        ASSERT_EQ(d.call("POST", "/lostSafePwd", {{"oldPassword", DemoState::kDemoPassword}, {"codeReq", DemoState::kSmsCode}})["rcd"]
                      .stringValue(),
                  "R0001");
        const std::string fresh = "mine999" + std::to_string(round);
        ASSERT_EQ(d.call("POST", "/userSafePwdUpdate", {{"newPassword", fresh}})["rcd"].stringValue(), "R0001");
        EXPECT_EQ(d.user().payFails, 0);
        EXPECT_EQ(send(routes[0], fresh)["rcd"].stringValue(), "R0001");
    }
}

// A wrong transaction password is told by what was typed alone, never by the
// one set: the forms of 8 to 20 characters refuse a typed one of another length
// as a form (nothing counted), and any other wrong one with the same answer,
// whether the member's own is six characters or twelve.
TEST(DemoGuessing, AWrongPasswordIsToldAlikeWhateverTheRealOnesLength) {
    struct Form {
        const char* name;
        const char* path;
        std::function<std::map<std::string, std::string>(const DemoUser&, const std::string&)> fields;
    };
    const Form forms[] = {
        {"the card binding", "/bankSignSave",
         [](const DemoUser& u, const std::string& p) {
             return std::map<std::string, std::string>{{"realName", u.realName}, {"idNo", u.idCard},   {"bankId", "1"},
                                                       {"cashBank.cardNo", "6222020000000000018"},
                                                       {"cashBank.branch", "上海分行"}, {"safepwd", p}};
         }},
        {"the real-name verification", "/userReal",
         [](const DemoUser&, const std::string& p) {
             return std::map<std::string, std::string>{{"user.realName", "李四"}, {"user.cardId", "11010119900101123X"},
                                                       {"user.payPassword", p}};
         }},
    };
    const std::string typed[] = {"1234567", "12345678", "123456789012", std::string(21, 'a'), "", "654321"};
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        std::vector<std::string> answers[2];
        int n = 0;
        for (const char* real : {"654321", "pay-pay-1234"}) {
            GuessDemo d;
            DemoUser& u = d.user();
            u.payPassword = real;
            if (std::string(f.path) == "/userReal") {
                u.realStatus = 0;
                u.realName.clear();
                u.idCard.clear();
            }
            for (const std::string& t : typed) {
                const Value answer = d.call("POST", f.path, f.fields(u, t));
                answers[n].push_back(answer.toJson());
            }
            EXPECT_EQ(u.payPassword, real);
            ++n;
        }
        EXPECT_EQ(answers[0], answers[1]) << "what was typed alone tells the answer";
    }
}

// A change or a recovery of the login password ends every other session of the
// member (their tokens answer "U0000"); the session that changed it stays, and
// another member's sessions stay.
TEST(DemoGuessing, ANewLoginPasswordEndsTheMembersOtherSessions) {
    struct Way {
        const char* name;
        std::function<void(GuessDemo&)> change;
        bool keepsItsOwn;
    };
    const Way ways[] = {
        {"a change", [](GuessDemo& d) {
             ASSERT_EQ(d.call("GET", "/userLoginPwdUpdate", {{"oldPassword", DemoState::kDemoPassword}, {"newPassword", "new12345"}})["rcd"]
                           .stringValue(),
                       "R0001");
         },
         true},
        {"an SMS recovery", [](GuessDemo& d) {
             ASSERT_EQ(d.rcd("POST", "/sendPCodeb", {{"phoneReg", DemoState::kDemoPhone}}), "R0001");
             ASSERT_EQ(d.rcd("POST", "/checklogp", {{"phone", DemoState::kDemoPhone}, {"codeReg", DemoState::kSmsCode}}), "R0001");
         },
         false},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        GuessDemo d;
        const std::string thief = d.state.openSession(DemoState::kDemoPhone);
        const std::string another = d.state.openSession(DemoState::kDemoPhone);
        const std::string newcomer = d.state.openSession(DemoState::kNewcomerPhone);
        w.change(d);
        EXPECT_EQ(d.callWithToken("GET", "/userCenter", thief)["rcd"].stringValue(), "U0000");
        EXPECT_EQ(d.callWithToken("GET", "/userCenter", another)["rcd"].stringValue(), "U0000");
        EXPECT_EQ(d.callWithToken("GET", "/cashSave", thief, {{"cashMoney", "1"}, {"safepwd", DemoState::kDemoPayPassword}})["rcd"]
                      .stringValue(),
                  "U0000");
        EXPECT_EQ(d.call("GET", "/userCenter")["rcd"].stringValue(), w.keepsItsOwn ? "R0001" : "U0000");
        EXPECT_EQ(d.callWithToken("GET", "/userCenter", newcomer)["rcd"].stringValue(), "R0001");
    }
    // The older recovery's grant goes with the session that it names.
    GuessDemo d;
    const std::string other = d.state.openSession(DemoState::kDemoPhone);
    ASSERT_EQ(d.callWithToken("GET", "/sendPCodeUser", other)["rcd"].stringValue(), "R0001");
    ASSERT_EQ(d.callWithToken("POST", "/lostSafePwd", other, {{"oldPassword", DemoState::kDemoPassword}, {"codeReq", DemoState::kSmsCode}})["rcd"]
                  .stringValue(),
              "R0001");
    ASSERT_EQ(d.call("GET", "/userLoginPwdUpdate", {{"oldPassword", DemoState::kDemoPassword}, {"newPassword", "new12345"}})["rcd"].stringValue(),
              "R0001");
    EXPECT_FALSE(d.user().extra.has("safePwdReset"));
}
