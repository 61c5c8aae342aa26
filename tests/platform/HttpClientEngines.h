#pragma once
// The HTTP client's two engines, for tests that run through both: our own
// HTTP/1.1 for "http://" (the default) and libcurl ("http.engine" = "curl").
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>

#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "http/HttpClient.h"

namespace http_engines {

inline std::string name(const ::testing::TestParamInfo<const char*>& info) { return info.param; }

// Sets the engine for the test; the default again at the end.
struct Use {
    explicit Use(const char* engine) { Settings::set("http.engine", engine); }
    ~Use() { Settings::unset("http.engine"); }
};

// A listening socket on 127.0.0.1 at a port the system picks; answers its port.
inline int listenOnLoopback(int& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener, 8);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return listener;
}

// Sends `request` and runs `loop` until idle: the one answer, checked to come exactly once.
inline HttpResponse fetch(HttpClient& http, RunLoop& loop, HttpRequest request) {
    HttpResponse out;
    int calls = 0;
    http.send(std::move(request), [&](const HttpResponse& r) {
        out = r;
        ++calls;
    });
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(calls, 1);
    return out;
}

}  // namespace http_engines

#define HTTP_CLIENT_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values("plain", "curl"), http_engines::name)
