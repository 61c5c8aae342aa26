// The request wrapper's answers: which callback a GET and a form POST reach for
// each kind of answer, with which error, and only once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TestHost.h"
#include "foundation/Settings.h"
#include "net/NetWorkingEngine.h"
#include "net/ServiceConfig.h"

namespace {

struct Outcome {
    int successes = 0, failures = 0;
    Value value;
    NetError error;
};

std::shared_ptr<NetWorkingEngine> wrapper(Outcome& out) {
    return NetWorkingEngine::make(
        [&out](const Value& v) {
            ++out.successes;
            out.value = v;
        },
        [&out](const NetError& e) {
            ++out.failures;
            out.error = e;
        });
}

struct Case {
    const char* what;
    int status;
    const char* contentType;
    const char* body;
    bool post;
    std::optional<int> errorCode;  // none: the success callback
    long errorStatus;
    const char* value;  // the JSON text the success callback gets ("" when absent)
};

}  // namespace

TEST(RequestWrapper, EachAnswerReachesOneCallbackOnceWithTheErrorOfItsKind) {
    TestHost host;
    const Case cases[] = {
        {"GET, JSON object", 200, "application/json", R"({"rcd":"R0001"})", false, std::nullopt, 0, R"({"rcd":"R0001"})"},
        {"GET, JSON array as text/html", 200, "text/html", "[1,2]", false, std::nullopt, 0, "[1,2]"},
        {"GET, a JSON fragment", 200, "application/json", "12", false, 3840, 200, ""},
        {"GET, not JSON", 200, "text/plain", "<html>busy</html>", false, 3840, 200, ""},
        {"GET, a type it does not take", 200, "image/png", "{}", false, -1016, 200, ""},
        {"GET, a refused status", 500, "application/json", R"({"rcd":"E"})", false, 500, 500, ""},
        {"POST, JSON object", 200, "application/json", R"({"rcd":"R0001"})", true, std::nullopt, 0, R"({"rcd":"R0001"})"},
        {"POST, any type", 200, "image/png", "[3]", true, std::nullopt, 0, "[3]"},
        {"POST, not JSON: an absent value", 200, "text/html", "<html>ok</html>", true, std::nullopt, 0, ""},
        {"POST, a refused status", 404, "application/json", "{}", true, 404, 404, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.service().stubRaw(c.post ? "POST" : "GET", "/rest/answer", c.status, c.contentType, c.body);
        Outcome out;
        auto w = wrapper(out);
        if (c.post) w->postGetData(host.serviceBase() + "/answer", {{"a", "1"}});
        else w->getString(host.serviceBase() + "/answer");
        host.settle();
        EXPECT_EQ(out.successes + out.failures, 1);
        if (c.errorCode) {
            EXPECT_EQ(out.failures, 1);
            EXPECT_EQ(out.error.code, *c.errorCode);
            EXPECT_EQ(out.error.status, c.errorStatus);
            EXPECT_FALSE(out.error.message.empty());
        } else {
            EXPECT_EQ(out.successes, 1);
            if (*c.value) {
                EXPECT_EQ(out.value.toJson(), c.value);
            } else {
                EXPECT_TRUE(out.value.isAbsent());
            }
        }
    }
}

TEST(RequestWrapper, NoAnswerAtAllFailsBothKindsWithTheTransportError) {
    TestHost host;
    // A port nothing listens on: the connection is refused.
    const std::string nowhere = "http://127.0.0.1:1/rest/answer";
    for (bool post : {false, true}) {
        SCOPED_TRACE(post ? "POST" : "GET");
        Outcome out;
        auto w = wrapper(out);
        if (post) w->postGetData(nowhere, {{"a", "1"}});
        else w->getString(nowhere);
        host.settle();
        EXPECT_EQ(out.successes, 0);
        EXPECT_EQ(out.failures, 1);
        EXPECT_EQ(out.error.status, 0);
        EXPECT_NE(out.error.code, 0);
        EXPECT_FALSE(out.error.message.empty());
    }
}

// The service base every request is built on is kept between requests: a change of the
// settings or of the environment made meanwhile is still what the next request uses.
TEST(RequestWrapper, TheServiceBaseFollowsTheSettingsAndTheEnvironmentAsTheyChange) {
    Settings::unset("service.base");
    unsetenv("LENDCLIENT_SERVICE_BASE");
    const std::string before = ServiceConfig::serviceBase();
    setenv("LENDCLIENT_SERVICE_BASE", "http://127.0.0.1:9/rest/", 1);
    EXPECT_EQ(ServiceConfig::serviceBase(), "http://127.0.0.1:9/rest");
    setenv("LENDCLIENT_SERVICE_BASE", "http://127.0.0.1:10/rest", 1);
    EXPECT_EQ(ServiceConfig::serviceBaseRef(), "http://127.0.0.1:10/rest");
    Settings::set("service.base", "http://127.0.0.1:11/rest");
    EXPECT_EQ(ServiceConfig::serviceBase(), "http://127.0.0.1:11/rest");
    Settings::unset("service.base");
    EXPECT_EQ(ServiceConfig::serviceBaseRef(), "http://127.0.0.1:10/rest");
    unsetenv("LENDCLIENT_SERVICE_BASE");
    EXPECT_EQ(ServiceConfig::serviceBase(), before);
}
