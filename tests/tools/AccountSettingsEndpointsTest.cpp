// The demo service's account-settings endpoints: the user record, logout and
// real-name verification, called through the router as the service calls them.
#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <map>
#include <string>

#include "DemoRoutes.h"
#include "DemoState.h"

namespace {

std::map<std::string, std::string> verification(const std::string& name, const std::string& id, const char* password) {
    std::map<std::string, std::string> fields = {{"user.realName", name}, {"user.cardId", id}};
    if (password) fields["user.payPassword"] = password;
    return fields;
}

}  // namespace

TEST(DemoAccountSettings, UserRecordTellsCardAndPasswordState) {
    DemoRoutes d(registerAccountEndpoints);
    Value demo = d.call("GET", "/user");
    EXPECT_EQ(demo["rcd"].stringValue(), "R0001");
    EXPECT_EQ(demo["bankStatus"].intValue(), 1);
    EXPECT_EQ(demo["safePwdStatus"].intValue(), 1);

    Value fresh = d.callWithToken("GET", "/user", d.newUser());
    EXPECT_EQ(fresh["bankStatus"].intValue(), 0);
    EXPECT_EQ(fresh["safePwdStatus"].intValue(), 0);

    EXPECT_EQ(d.callWithToken("GET", "/user", "(null)")["rcd"].stringValue(), "U0000");
}

TEST(DemoAccountSettings, LogoutEndsTheSession) {
    DemoRoutes d(registerAccountEndpoints);
    EXPECT_EQ(d.call("GET", "/logout")["rcd"].stringValue(), "R0001");
    EXPECT_EQ(d.call("GET", "/user")["rcd"].stringValue(), "U0000");
    EXPECT_EQ(d.call("GET", "/logout")["rcd"].stringValue(), "U0000");
}

TEST(DemoAccountSettings, VerificationSetsNameNumberAndTransactionPassword) {
    DemoRoutes d(registerAccountEndpoints);
    std::string token = d.newUser();
    EXPECT_EQ(d.callWithToken("POST", "/userReal", token, verification("李四", "11010119900101123X", "1234567"))["rcd"].stringValue(),
              "M0008_12");  // password too short
    Value ok = d.callWithToken("POST", "/userReal", token, verification(" 李四 ", "11010119900101123X", "newpass99"));
    EXPECT_EQ(ok["rcd"].stringValue(), "R0001");
    DemoUser* user = d.state.userByPhone("13900000001");
    EXPECT_EQ(user->realStatus, 1);
    EXPECT_EQ(user->realName, "李四");
    EXPECT_EQ(user->payPassword, "newpass99");
    EXPECT_EQ(d.callWithToken("GET", "/user", token)["safePwdStatus"].intValue(), 1);

    // Verified: the record on file passes again, another one does not.
    EXPECT_EQ(d.callWithToken("POST", "/userReal", token, verification("李四", "11010119900101123X", nullptr))["rcd"].stringValue(), "R0001");
    EXPECT_EQ(user->payPassword, "newpass99");  // the older form sends no password and changes none
    EXPECT_EQ(d.callWithToken("POST", "/userReal", token, verification("张三", "110101199001011234", "newpass99"))["rcd"].stringValue(),
              "M0008_14");
}

TEST(DemoAccountSettings, FailedAttemptsAreCountedAndBlockAfterThree) {
    DemoRoutes d(registerAccountEndpoints);
    std::string token = d.newUser();
    std::string path = "/userReal/" + d.state.userByPhone("13900000001")->userId;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        Value refused = d.callWithToken("POST", "/userReal", token, verification("李四", "12345", "newpass99"));
        EXPECT_EQ(refused["rcd"].stringValue(), "M0008_12");
        EXPECT_EQ(d.callWithToken("GET", path, token)["sceneStatus"].intValue(), attempt);
    }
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
    EXPECT_EQ(record["cardId"].stringValue(), id.substr(0, 4) + std::string(id.size() - 8, '*') + id.substr(id.size() - 4));

    EXPECT_EQ(d.call("GET", "/userReal/(null)")["rcd"].stringValue(), "M0003");
    EXPECT_EQ(d.callWithToken("GET", own, "expired")["rcd"].stringValue(), "U0000");

    std::string freshToken = d.newUser();
    Value fresh = d.callWithToken("GET", "/userReal/" + d.state.userByPhone("13900000001")->userId, freshToken);
    EXPECT_EQ(fresh["realStatus"].intValue(), 0);
    EXPECT_EQ(fresh["sceneStatus"].intValue(), 0);
    EXPECT_EQ(fresh["cardId"].stringValue(), "");
}
