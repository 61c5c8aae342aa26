#pragma once
// A demo service on a loopback port with the demo user logged in; get() adds the
// session token to the target and reads the answer as JSON.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "DemoService.h"
#include "DemoState.h"
#include "foundation/Value.h"

class LoggedInDemo : public ::testing::Test {
protected:
    void SetUp() override {
        DemoService::Options o;
        o.log = [](const std::string&) {};
        service = std::make_unique<DemoService>(o);
        ASSERT_TRUE(service->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", service->port());
        auto r = client->Post("/rest/login", httplib::Params{{"username", DemoState::kDemoPhone},
                                                             {"password", DemoState::kDemoPassword},
                                                             {"deviceToken", ""}});
        ASSERT_TRUE(r);
        token = Value::parse(r->body)["token"].stringValue();
        ASSERT_FALSE(token.empty());
    }
    Value get(const std::string& target, bool withToken = true) {
        std::string t = target;
        if (withToken) t += (t.find('?') == std::string::npos ? "?token=" : "&token=") + token;
        auto r = client->Get(t);
        return r ? Value::parse(r->body) : Value();
    }
    std::unique_ptr<DemoService> service;
    std::unique_ptr<httplib::Client> client;
    std::string token;
};
