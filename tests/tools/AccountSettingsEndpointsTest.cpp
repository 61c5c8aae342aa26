// The demo service's account-settings endpoints: the user record, logout and
// real-name verification, called through the router as the service calls them.
#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <map>
#include <string>

#include "DemoState.h"

namespace {

struct Demo {
    Demo() {
        state.dataDir = LC_DEMO_DATA_DIR;
        state.seed();
        registerAccountEndpoints(router);
        token = state.openSession(DemoState::kDemoPhone);
    }
    Value call(const std::string& method, const std::string& path, const std::string& withToken,
               std::map<std::string, std::string> fields = {}) {
        DemoRequest req;
        req.method = method;
        req.path = path;
        if (method == "GET") req.query = fields;
        else req.form = fields;
        (method == "GET" ? req.query : req.form)["token"] = withToken;
        const DemoHandler* handler = router.find(method, path);
        EXPECT_TRUE(handler) << method << " " << path;
        if (!handler) return Value();
        DemoResponse answer = (*handler)(req, state);
        EXPECT_EQ(answer.status, 200);
        return Value::parse(answer.body);
    }
    // A fresh account that has not verified yet, logged in.
    std::string newUser(const std::string& phone = "13900000001") {
        state.addUser(phone, "abc12345");
        return state.openSession(phone);
    }
    DemoState state;
    DemoRouter router;
    std::string token;
};

std::map<std::string, std::string> verification(const std::string& name, const std::string& id, const char* password) {
    std::map<std::string, std::string> fields = {{"user.realName", name}, {"user.cardId", id}};
    if (password) fields["user.payPassword"] = password;
    return fields;
}

}  // namespace

TEST(DemoAccountSettings, UserRecordTellsCardAndPasswordState) {
    Demo d;
    Value demo = d.call("GET", "/user", d.token);
    EXPECT_EQ(demo["rcd"].stringValue(), "R0001");
    EXPECT_EQ(demo["bankStatus"].intValue(), 1);
    EXPECT_EQ(demo["safePwdStatus"].intValue(), 1);

    Value fresh = d.call("GET", "/user", d.newUser());
    EXPECT_EQ(fresh["bankStatus"].intValue(), 0);
    EXPECT_EQ(fresh["safePwdStatus"].intValue(), 0);

    EXPECT_EQ(d.call("GET", "/user", "(null)")["rcd"].stringValue(), "U0000");
}

TEST(DemoAccountSettings, LogoutEndsTheSession) {
    Demo d;
    EXPECT_EQ(d.call("GET", "/logout", d.token)["rcd"].stringValue(), "R0001");
    EXPECT_EQ(d.call("GET", "/user", d.token)["rcd"].stringValue(), "U0000");
    EXPECT_EQ(d.call("GET", "/logout", d.token)["rcd"].stringValue(), "U0000");
}

TEST(DemoAccountSettings, VerificationSetsNameNumberAndTransactionPassword) {
    Demo d;
    std::string token = d.newUser();
    EXPECT_EQ(d.call("POST", "/userReal", token, verification("李四", "11010119900101123X", "1234567"))["rcd"].stringValue(),
              "M0008_12");  // password too short
    Value ok = d.call("POST", "/userReal", token, verification(" 李四 ", "11010119900101123X", "newpass99"));
    EXPECT_EQ(ok["rcd"].stringValue(), "R0001");
    DemoUser* user = d.state.userByPhone("13900000001");
    EXPECT_EQ(user->realStatus, 1);
    EXPECT_EQ(user->realName, "李四");
    EXPECT_EQ(user->payPassword, "newpass99");
    EXPECT_EQ(d.call("GET", "/user", token)["safePwdStatus"].intValue(), 1);

    // Verified: the record on file passes again, another one does not.
    EXPECT_EQ(d.call("POST", "/userReal", token, verification("李四", "11010119900101123X", nullptr))["rcd"].stringValue(), "R0001");
    EXPECT_EQ(user->payPassword, "newpass99");  // the older form sends no password and changes none
    EXPECT_EQ(d.call("POST", "/userReal", token, verification("张三", "110101199001011234", "newpass99"))["rcd"].stringValue(),
              "M0008_14");
}

TEST(DemoAccountSettings, FailedAttemptsAreCountedAndBlockAfterThree) {
    Demo d;
    std::string token = d.newUser();
    std::string path = "/userReal/" + d.state.userByPhone("13900000001")->userId;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        Value refused = d.call("POST", "/userReal", token, verification("李四", "12345", "newpass99"));
        EXPECT_EQ(refused["rcd"].stringValue(), "M0008_12");
        EXPECT_EQ(d.call("GET", path, token)["sceneStatus"].intValue(), attempt);
    }
    Value blocked = d.call("POST", "/userReal", token, verification("李四", "11010119900101123X", "newpass99"));
    EXPECT_EQ(blocked["rcd"].stringValue(), "M0008_13");
    EXPECT_EQ(blocked["rmg"].stringValue(), "认证次数超过三次,请联系客服");
    EXPECT_EQ(d.state.userByPhone("13900000001")->realStatus, 0);
}

TEST(DemoAccountSettings, TheStatusRecordIsTheUsersOwnWithTheNumberMasked) {
    Demo d;
    std::string own = "/userReal/" + d.state.userByPhone(DemoState::kDemoPhone)->userId;
    Value record = d.call("GET", own, d.token);
    EXPECT_EQ(record["rcd"].stringValue(), "R0001");
    EXPECT_EQ(record["realStatus"].intValue(), 1);
    EXPECT_EQ(record["sceneStatus"].intValue(), 11);
    std::string id = d.state.userByPhone(DemoState::kDemoPhone)->idCard;
    EXPECT_EQ(record["cardId"].stringValue(), id.substr(0, 4) + std::string(id.size() - 8, '*') + id.substr(id.size() - 4));

    EXPECT_EQ(d.call("GET", "/userReal/(null)", d.token)["rcd"].stringValue(), "M0003");
    EXPECT_EQ(d.call("GET", own, "expired")["rcd"].stringValue(), "U0000");

    std::string freshToken = d.newUser();
    Value fresh = d.call("GET", "/userReal/" + d.state.userByPhone("13900000001")->userId, freshToken);
    EXPECT_EQ(fresh["realStatus"].intValue(), 0);
    EXPECT_EQ(fresh["sceneStatus"].intValue(), 0);
    EXPECT_EQ(fresh["cardId"].stringValue(), "");
}
