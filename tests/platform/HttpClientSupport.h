#pragma once
// What the HTTP client's tests share: a loopback listener and one fetch.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>

#include "foundation/RunLoop.h"
#include "http/HttpClient.h"

namespace http_test {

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

}  // namespace http_test
