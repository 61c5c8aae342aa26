// The demo service's account-settings endpoints: the user record, logout and
// real-name verification, called through the router as the service calls them.
#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <map>
#include <string>

#include "DemoRoutes.h"
#include "DemoState.h"

namespace {

// A null password leaves the field out, as the older page does, which differs from sending an
// empty one.
std::map<std::string, std::string> verification(const std::string& name, const std::string& id, const char* password) {
    std::map<std::string, std::string> fields = {{"user.realName", name}, {"user.cardId", id}};
    if (password) fields["user.payPassword"] = password;
    return fields;
}

}  // namespace

TEST(DemoAccountSettings, UserRecordTellsCardAndPasswordState) {
    DemoRoutes d(registerAccountEndpoints);
    // d.call answers here for the demo member, whose record has both the card and the password
    // set.
    Value demo = d.call("GET", "/user");
    EXPECT_EQ(demo["rcd"].stringValue(), "R0001");
    EXPECT_EQ(demo["bankStatus"].intValue(), 1);
    EXPECT_EQ(demo["safePwdStatus"].intValue(), 1);

    // A member made by newUser has neither a card nor a password, so both statuses are 0.
    Value fresh = d.callWithToken("GET", "/user", d.newUser());
    EXPECT_EQ(fresh["bankStatus"].intValue(), 0);
    EXPECT_EQ(fresh["safePwdStatus"].intValue(), 0);

    // The text "(null)" sent as a token is refused with U0000, as no session.
    EXPECT_EQ(d.callWithToken("GET", "/user", "(null)")["rcd"].stringValue(), "U0000");
}

TEST(DemoAccountSettings, LogoutEndsTheSession) {
    DemoRoutes d(registerAccountEndpoints);
    // Logout ends the session the later calls share, so both the record and a second logout are
    // refused with U0000.
    EXPECT_EQ(d.call("GET", "/logout")["rcd"].stringValue(), "R0001");
    EXPECT_EQ(d.call("GET", "/user")["rcd"].stringValue(), "U0000");
    EXPECT_EQ(d.call("GET", "/logout")["rcd"].stringValue(), "U0000");
}

TEST(DemoAccountSettings, VerificationSetsNameNumberAndTransactionPassword) {
    DemoRoutes d(registerAccountEndpoints);
    std::string token = d.newUser();
    // Seven characters: the service's own message elsewhere asks for 8 to 20.
    EXPECT_EQ(d.callWithToken("POST", "/userReal", token, verification("李四", "11010119900101123X", "1234567"))["rcd"].stringValue(),
              "M0008_12");  // password too short
    // The spaces around the name are trimmed: the stored name is "李四".
    Value ok = d.callWithToken("POST", "/userReal", token, verification(" 李四 ", "11010119900101123X", "newpass99"));
    EXPECT_EQ(ok["rcd"].stringValue(), "R0001");
    // The first member newUser makes has the phone 13900000001, as the other tests here also
    // assume.
    DemoUser* user = d.state.userByPhone("13900000001");
    EXPECT_EQ(user->realStatus, 1);
    EXPECT_EQ(user->realName, "李四");
    EXPECT_EQ(user->payPassword, "newpass99");
    EXPECT_EQ(d.callWithToken("GET", "/user", token)["safePwdStatus"].intValue(), 1);

}

// Verified once is verified for good: a second verification is refused whatever it
// sends, the record on file included, so that holding a session never sets a new
// transaction password. Only the password forms change it, with the old one.
TEST(DemoAccountSettings, AVerifiedMemberIsRefusedAndKeepsItsTransactionPassword) {
    DemoRoutes d(registerAccountEndpoints);
    const std::string newcomer = d.newUser();
    ASSERT_EQ(d.callWithToken("POST", "/userReal", newcomer, verification("李四", "11010119900101123X", "first999"))["rcd"].stringValue(),
              "R0001");
    struct Member {
        const char* name;
        std::string token;
        std::string phone;
    };
    // demo is a reference taken before the loop, so it sees the password the second pass changes.
    const DemoUser& demo = d.user();
    const Member members[] = {{"verified here", newcomer, "13900000001"}, {"the demo member", d.token, DemoState::kDemoPhone}};
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        // before is a copy, so it keeps the values from before the attempts, while after is read
        // afresh each time.
        const DemoUser before = *d.state.userByPhone(m.phone);
        struct Form {
            const char* name;
            std::map<std::string, std::string> fields;
        };
        // Even the short password is answered M0008_14 and not M0008_12: a verified member is
        // refused before any field is checked.
        const Form forms[] = {
            {"the record on file and a new password", verification(before.realName, before.idCard, "reset9999")},
            {"the record on file, as the older page sends it", verification(before.realName, before.idCard, nullptr)},
            {"another record and a new password", verification("张三", "110101199001011234", "reset9999")},
            {"a password too short", verification(before.realName, before.idCard, "short")},
            {"nothing", {}},
        };
        for (const Form& f : forms) {
            SCOPED_TRACE(f.name);
            const Value refused = d.callWithToken("POST", "/userReal", m.token, f.fields);
            EXPECT_EQ(refused["rcd"].stringValue(), "M0008_14") << refused.toJson();
            EXPECT_EQ(refused["rmg"].stringValue(), "您已完成实名认证");
            const DemoUser& after = *d.state.userByPhone(m.phone);
            EXPECT_EQ(after.payPassword, before.payPassword);
            EXPECT_EQ(after.realName, before.realName);
            EXPECT_EQ(after.idCard, before.idCard);
            EXPECT_EQ(after.realStatus, 1);
        }
        // The password set before is still the one: the change form takes it.
        EXPECT_EQ(d.callWithToken("GET", "/userSafePwdUpdate", m.token,
                                  {{"oldPassword", before.payPassword}, {"newPassword", "changed99"}})["rcd"].stringValue(),
                  "R0001");
    }
    EXPECT_EQ(demo.payPassword, "changed99");
}

TEST(DemoAccountSettings, FailedAttemptsAreCountedAndBlockAfterThree) {
    DemoRoutes d(registerAccountEndpoints);
    std::string token = d.newUser();
    std::string path = "/userReal/" + d.state.userByPhone("13900000001")->userId;
    // Each attempt fails on the five-character number and adds one to sceneStatus (1, 2, 3, 4).
    // The fourth is still answered M0008_12, like the three before it.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        Value refused = d.callWithToken("POST", "/userReal", token, verification("李四", "12345", "newpass99"));
        EXPECT_EQ(refused["rcd"].stringValue(), "M0008_12");
        EXPECT_EQ(d.callWithToken("GET", path, token)["sceneStatus"].intValue(), attempt);
    }
    // After those attempts, even a valid form is refused with M0008_13 and leaves the member
    // unverified.
    Value blocked = d.callWithToken("POST", "/userReal", token, verification("李四", "11010119900101123X", "newpass99"));
    EXPECT_EQ(blocked["rcd"].stringValue(), "M0008_13");
    EXPECT_EQ(blocked["rmg"].stringValue(), "认证次数超过三次,请联系客服");
    EXPECT_EQ(d.state.userByPhone("13900000001")->realStatus, 0);
}

TEST(DemoAccountSettings, TheStatusRecordIsTheUsersOwnWithTheNumberMasked) {
    DemoRoutes d(registerAccountEndpoints);
    std::string own = "/userReal/" + d.state.userByPhone(DemoState::kDemoPhone)->userId;
    Value record = d.call("GET", own);
    EXPECT_EQ(record["rcd"].stringValue(), "R0001");
    EXPECT_EQ(record["realStatus"].intValue(), 1);
    EXPECT_EQ(record["sceneStatus"].intValue(), 11);
    std::string id = d.state.userByPhone(DemoState::kDemoPhone)->idCard;
    // The first four and the last four characters are kept and the rest are stars. An 18-character
    // number shows as 4 characters, 10 stars, then 4 characters.
    EXPECT_EQ(record["cardId"].stringValue(), id.substr(0, 4) + std::string(id.size() - 8, '*') + id.substr(id.size() - 4));

    // "(null)" given as the user id is refused with M0003, while an unknown token on the member's
    // own path gets U0000.
    EXPECT_EQ(d.call("GET", "/userReal/(null)")["rcd"].stringValue(), "M0003");
    EXPECT_EQ(d.callWithToken("GET", own, "expired")["rcd"].stringValue(), "U0000");

    std::string freshToken = d.newUser();
    Value fresh = d.callWithToken("GET", "/userReal/" + d.state.userByPhone("13900000001")->userId, freshToken);
    EXPECT_EQ(fresh["realStatus"].intValue(), 0);
    EXPECT_EQ(fresh["sceneStatus"].intValue(), 0);
    // An unverified member has both statuses at 0 and an empty cardId.
    EXPECT_EQ(fresh["cardId"].stringValue(), "");
}

// A member with a transaction password set before its verification (the password
// forms set a first one) is verified with that one, which it keeps: the live page's
// password is the one set, never a new one a session alone sets.
TEST(DemoAccountSettings, AVerificationKeepsATransactionPasswordSetBefore) {
    DemoRoutes d(registerAccountEndpoints);
    const std::string token = d.newUser();
    DemoUser& user = *d.state.userByPhone("13900000001");
    // With no password yet, the form sets a first one from newPassword alone, without oldPassword.
    ASSERT_EQ(d.callWithToken("POST", "/userSafePwdUpdate", token, {{"newPassword", "first999"}})["rcd"].stringValue(), "R0001");

    // A password other than the stored one is refused with M0008_15 and changes nothing.
    const Value wrong = d.callWithToken("POST", "/userReal", token, verification("李四", "11010119900101123X", "other999"));
    EXPECT_EQ(wrong["rcd"].stringValue(), "M0008_15");
    EXPECT_EQ(wrong["rmg"].stringValue(),
              "交易密码错误,请输入您已设置的交易密码。如您的交易密码不是8-20个字符,请先在账户设置的“修改交易密码”中用原交易密码改为8-20个字符,再实名认证");
    EXPECT_EQ(user.realStatus, 0);
    EXPECT_EQ(user.payPassword, "first999");

    // One the page cannot take is told the same (what to do first is in every
    // such answer), and its own six characters are refused as a form, as any six.
    user.payPassword = "123456";
    const Value untyped = d.callWithToken("POST", "/userReal", token, verification("李四", "11010119900101123X", "other999"));
    EXPECT_EQ(untyped.toJson(), wrong.toJson());
    EXPECT_EQ(d.callWithToken("POST", "/userReal", token, verification("李四", "11010119900101123X", "123456"))["rcd"].stringValue(),
              "M0008_12");
    EXPECT_EQ(user.payPassword, "123456");

    user.payPassword = "first999";
    // With the stored password sent, the verification succeeds and the member keeps that password.
    EXPECT_EQ(d.callWithToken("POST", "/userReal", token, verification("李四", "11010119900101123X", "first999"))["rcd"].stringValue(),
              "R0001");
    EXPECT_EQ(user.realStatus, 1);
    EXPECT_EQ(user.payPassword, "first999");
}
