#pragma once
// The demo service's endpoints called through its router, without HTTP, as its
// HTTP layer hands them a request: on the sample state, with the demo member's
// session open.
#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <map>
#include <string>

#include "DemoState.h"
#include "foundation/Value.h"

class DemoRoutes {
public:
    using Fields = std::map<std::string, std::string>;

    // `registerEndpoints` adds the group under test; `baseUrl` is the service's
    // own address where its answers name one (the payment gateway's).
    explicit DemoRoutes(void (*registerEndpoints)(DemoRouter&), const std::string& baseUrl = "") {
        state.dataDir = LC_DEMO_DATA_DIR;
        state.seed();
        if (!baseUrl.empty()) state.baseUrl = baseUrl;
        registerEndpoints(router);
        token = state.openSession(DemoState::kDemoPhone);
    }

    // With the demo member's token; `fields` go in the query of a GET and the
    // form of a POST; `target` is the raw target (the path under /rest by default).
    Value call(const std::string& method, const std::string& path, Fields fields = {}, const std::string& target = "") {
        fields["token"] = token;
        return send(method, path, std::move(fields), target);
    }
    // With the token given ("(null)" as the app sends it without a session).
    Value callWithToken(const std::string& method, const std::string& path, const std::string& withToken, Fields fields = {}) {
        fields["token"] = withToken;
        return send(method, path, std::move(fields), "");
    }
    Value callWithoutToken(const std::string& method, const std::string& path, Fields fields = {},
                           const std::string& target = "") {
        return send(method, path, std::move(fields), target);
    }
    // The answer's code of a request sent without a token.
    std::string rcd(const std::string& method, const std::string& path, Fields fields = {}) {
        return callWithoutToken(method, path, std::move(fields))["rcd"].stringValue();
    }

    DemoUser& user() { return *state.userByPhone(DemoState::kDemoPhone); }
    // A fresh account that has not verified yet, logged in: its token.
    std::string newUser(const std::string& phone = "13900000001") {
        state.addUser(phone, "abc12345");
        return state.openSession(phone);
    }

    DemoState state;
    DemoRouter router;
    std::string token;  // the demo member's

private:
    Value send(const std::string& method, const std::string& path, Fields fields, const std::string& target) {
        DemoRequest req;
        req.method = method;
        req.path = path;
        req.rawTarget = target.empty() ? "/rest" + path : target;
        (method == "GET" ? req.query : req.form) = std::move(fields);
        const DemoHandler* handler = router.find(method, path);
        EXPECT_TRUE(handler) << method << " " << path;
        if (!handler) return Value();
        DemoResponse answer = (*handler)(req, state);
        EXPECT_EQ(answer.status, 200) << method << " " << path;
        return Value::parse(answer.body);
    }
};
