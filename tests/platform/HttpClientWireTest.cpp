// The HTTP client on the wire: answers framed every way a server frames them (and
// some ways it should not), connections kept, dropped and retried (or not), and
// the bytes of a request as they leave.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "HttpClientSupport.h"
#include "KeptAliveServer.h"
#include "foundation/RunLoop.h"
#include "http/HttpClient.h"

namespace {

// A loopback server that answers each request it reads (on whichever connection)
// with the next of its scripted replies; past the script it closes the connection.
// Each connection has a thread of its own, so a client that leaves a connection
// open and opens another is answered on the new one.
class ScriptedServer {
public:
    struct Reply {
        std::string bytes;   // written as they are
        bool close = false;  // then the connection ends
        // Offsets where the writing pauses a moment, so the bytes come in pieces.
        std::vector<size_t> cuts = {};
        // Written later on the idle connection, unasked, when the test says so
        // (writeUnasked()); then the connection ends, or stays open when asked.
        std::string unasked = {};
        bool openAfterUnasked = false;
    };
    // The request is read, nothing is written, and the connection ends.
    static Reply dropped() { return {"", true}; }

    struct Seen {
        int connection;       // 0 for the first connection accepted, and so on
        std::string head;     // request line and headers
        std::string body;
    };

    explicit ScriptedServer(std::vector<Reply> replies) : replies_(std::move(replies)) {
        listener_ = http_test::listenOnLoopback(port_);
        acceptor_ = std::thread([this] { acceptAll(); });
    }

    ~ScriptedServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            unaskedGo_ = true;
        }
        unaskedChanged_.notify_all();
        ::shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : connections_) t.join();
        ::close(listener_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    std::vector<Seen> seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

    // Lets the unasked bytes of the reply given go out, and returns once they have
    // been written (and the connection ended, unless it stays open).
    void writeUnasked() {
        std::unique_lock<std::mutex> lock(mutex_);
        unaskedGo_ = true;
        unaskedChanged_.notify_all();
        unaskedChanged_.wait(lock, [&] { return unaskedDone_; });
    }

private:
    void acceptAll() {
        for (int index = 0;; ++index) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                open_.push_back(fd);
            }
            connections_.emplace_back([this, fd, index] { serve(fd, index); });
        }
    }

    static std::optional<size_t> contentLength(const std::string& head) {
        std::string lower = head;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const size_t at = lower.find("\r\ncontent-length:");
        if (at == std::string::npos) return std::nullopt;
        return std::stoul(lower.substr(at + 17));
    }

    void serve(int fd, int index) {
        std::string in;
        char buffer[65536];
        for (;;) {
            size_t end;
            while ((end = in.find("\r\n\r\n")) == std::string::npos) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) return finish(fd);
                in.append(buffer, static_cast<size_t>(n));
            }
            Seen seen{index, in.substr(0, end + 2), {}};
            const size_t length = contentLength(seen.head).value_or(0);
            while (in.size() < end + 4 + length) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) return finish(fd);
                in.append(buffer, static_cast<size_t>(n));
            }
            seen.body = in.substr(end + 4, length);
            in.erase(0, end + 4 + length);
            Reply reply{"", true};
            {
                std::lock_guard<std::mutex> lock(mutex_);
                seen_.push_back(std::move(seen));
                if (next_ < replies_.size()) reply = replies_[next_++];
            }
            size_t at = 0;
            for (size_t cut : reply.cuts) {
                ::send(fd, reply.bytes.data() + at, cut - at, MSG_NOSIGNAL);
                at = cut;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (at < reply.bytes.size()) ::send(fd, reply.bytes.data() + at, reply.bytes.size() - at, MSG_NOSIGNAL);
            if (!reply.unasked.empty()) {
                std::unique_lock<std::mutex> lock(mutex_);
                unaskedChanged_.wait(lock, [&] { return unaskedGo_; });
                ::send(fd, reply.unasked.data(), reply.unasked.size(), MSG_NOSIGNAL);
                if (!reply.openAfterUnasked) {
                    open_.erase(std::remove(open_.begin(), open_.end(), fd), open_.end());
                    ::close(fd);
                }
                unaskedDone_ = true;
                unaskedChanged_.notify_all();
                if (!reply.openAfterUnasked) return;
            }
            if (reply.close) return finish(fd);
        }
    }

    void finish(int fd) {
        std::lock_guard<std::mutex> lock(mutex_);
        open_.erase(std::remove(open_.begin(), open_.end(), fd), open_.end());
        ::close(fd);
    }

    std::vector<Reply> replies_;
    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
    std::mutex mutex_;
    std::vector<int> open_;
    std::vector<Seen> seen_;
    size_t next_ = 0;
    std::condition_variable unaskedChanged_;
    bool unaskedGo_ = false;
    bool unaskedDone_ = false;
};

// Answers every connection with `reply` as soon as the request's head has come,
// without waiting for its body, then stops writing and reads what still comes
// until the client closes (as a server that refuses a large upload politely).
class EarlyAnswerServer {
public:
    explicit EarlyAnswerServer(std::string reply) : reply_(std::move(reply)) {
        listener_ = http_test::listenOnLoopback(port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~EarlyAnswerServer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void serve() {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        std::string in;
        char buffer[65536];
        while (in.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            in.append(buffer, static_cast<size_t>(n));
        }
        ::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(fd);
    }

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

std::string deflated(const std::string& text, bool wrapped) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, wrapped ? MAX_WBITS : -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, text.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string hex(size_t n) {
    char text[20];
    std::snprintf(text, sizeof text, "%zx", n);
    return text;
}

std::string withLength(const std::string& head, const std::string& body) {
    return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class HttpClientWireTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.reset();
        loop.setVirtualTime(true);
    }
    void TearDown() override {
        http.cancelAll();
        EXPECT_TRUE(loop.runUntilIdle());
        loop.reset();
    }

    HttpResponse fetch(HttpRequest request) { return http_test::fetch(http, loop, std::move(request)); }

    HttpResponse get(const std::string& url) {
        HttpRequest request;
        request.url = url;
        return fetch(request);
    }

    RunLoop& loop = RunLoop::main();
    HttpClient& http = HttpClient::shared();
};

// Every way an answer may be framed, and the faults a server may make: what the
// client makes of each. Where libcurl alone would take a broken head as an answer
// (cut before its blank line, a length that is not one number), the client fails it.
TEST_F(HttpClientWireTest, EachAnswerEndsAsTheClientPromises) {
    const std::string json = R"({"rcd":"R0001","list":[1,2,3]})";
    struct Row {
        const char* name;
        std::string reply;
        int errorCode;     // 0: the answer arrives
        long status;
        std::string body;  // when it arrives
        std::vector<size_t> cuts = {};  // where the server pauses
    };
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    const std::string chunked = ok + "Transfer-Encoding: chunked\r\n\r\n" + hex(json.size()) + "\r\n" + json + "\r\n0\r\n";
    const std::string gz = KeptAliveServer::gzip(json);
    const std::vector<Row> rows = {
        {"a declared length", withLength(ok, json), 0, 200, json},
        {"no length: the body runs until the connection closes", ok + "\r\n" + json, 0, 200, json},
        {"HTTP/1.0", withLength("HTTP/1.0 200 OK\r\n", json), 0, 200, json},
        {"an interim 100 first", "HTTP/1.1 100 Continue\r\n\r\n" + withLength(ok, json), 0, 200, json},
        // In pieces: inside the interim answer's end, inside the answer's own head and its
        // blank line, inside a chunk's size line.
        {"an interim 100 and a chunked answer in pieces", "HTTP/1.1 100 Continue\r\n\r\n" + chunked + "\r\n", 0, 200, json,
         {30, 25 + ok.size() + 28, 25 + ok.size() + 30, 25 + ok.size() + 33}},
        {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", 0, 200, "ok"},
        {"no reason phrase", withLength("HTTP/1.1 404\r\n", "gone"), 0, 404, "gone"},
        {"chunked, with an extension and a trailer",
         ok + "Transfer-Encoding: chunked\r\n\r\n4;x=1\r\n" + json.substr(0, 4) + "\r\n" + hex(json.size() - 4) + "\r\n" +
             json.substr(4) + "\r\n0\r\nX-Sum: 1\r\n\r\n",
         0, 200, json},
        {"gzip", withLength(ok + "Content-Encoding: gzip\r\n", gz), 0, 200, json},
        {"gzip, then chunked", ok + "Transfer-Encoding: gzip, chunked\r\n\r\n" + hex(gz.size()) + "\r\n" + gz + "\r\n0\r\n\r\n",
         0, 200, json},
        {"deflate with zlib's wrapper", withLength(ok + "Content-Encoding: deflate\r\n", deflated(json, true)), 0, 200, json},
        {"deflate without it", withLength(ok + "Content-Encoding: deflate\r\n", deflated(json, false)), 0, 200, json},
        {"204 with no body", "HTTP/1.1 204 No Content\r\n\r\n", 0, 204, ""},
        {"a 302 is an answer", withLength("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\n", ""), 0, 302, ""},
        {"the same length twice", ok + "Content-Length: 4\r\nContent-Length: 4\r\n\r\n" + json, 0, 200, json.substr(0, 4)},
        {"a body cut short", ok + "Content-Length: 100\r\n\r\n" + json, CURLE_PARTIAL_FILE, 200, ""},
        {"a chunked body cut short", ok + "Transfer-Encoding: chunked\r\n\r\n40\r\n" + json, CURLE_PARTIAL_FILE, 200, ""},
        {"a chunk size that is no number", ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" + json, CURLE_RECV_ERROR, 200, ""},
        {"gzip that is not gzip", withLength(ok + "Content-Encoding: gzip\r\n", json), CURLE_BAD_CONTENT_ENCODING, 200, ""},
        {"two gzip members, the second cut", withLength(ok + "Content-Encoding: gzip\r\n", gz + gz.substr(0, 12)),
         CURLE_WRITE_ERROR, 200, ""},
        {"an unknown content encoding", withLength(ok + "Content-Encoding: compress\r\n", json), CURLE_BAD_CONTENT_ENCODING, 200, ""},
        {"a status that is no number", withLength("HTTP/1.1 2x0 OK\r\n", json), CURLE_UNSUPPORTED_PROTOCOL, 0, ""},
        {"not HTTP", "SSH-2.0-OpenSSH_9.2\r\n\r\n", CURLE_UNSUPPORTED_PROTOCOL, 0, ""},
        {"an unknown version", withLength("HTTP/1.7 200 OK\r\n", json), CURLE_UNSUPPORTED_PROTOCOL, 0, ""},
        {"a NUL inside a header", withLength("HTTP/1.1 200 OK\r\nContent-Type: text/html" + std::string(1, '\0') + "x\r\n", json),
         CURLE_WEIRD_SERVER_REPLY, 200, ""},
        {"a trailer that does not end", chunked + std::string(300 * 1024, 'x'), CURLE_RECV_ERROR, 200, ""},
        // libcurl alone takes these as answers; the client does not.
        {"a head cut mid-line", "HTTP/1.1 200 OK\r\nContent-Ty", CURLE_RECV_ERROR, 200, ""},
        {"a head cut before its blank line", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", CURLE_PARTIAL_FILE, 200, ""},
        {"a length of two numbers", ok + "Content-Length: 2 6\r\n\r\n" + json, CURLE_WEIRD_SERVER_REPLY, 200, ""},
        {"a length that is no number", ok + "Content-Length: 1x\r\n\r\n" + json, CURLE_WEIRD_SERVER_REPLY, 200, ""},
        {"two lengths", ok + "Content-Length: 3\r\nContent-Length: 4\r\n\r\n" + json, CURLE_WEIRD_SERVER_REPLY, 200, ""},
        {"a negative length", ok + "Content-Length: -1\r\n\r\n" + json, CURLE_WEIRD_SERVER_REPLY, 200, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer server({{row.reply, true, row.cuts}});
        HttpResponse r = get(server.url("/answer"));
        EXPECT_EQ(r.errorCode, row.errorCode) << r.error << " (status " << r.status << ", body \"" << r.body << "\")";
        EXPECT_EQ(r.transportOk, row.errorCode == 0);
        if (row.errorCode == 0) {
            EXPECT_EQ(r.status, row.status);
            EXPECT_EQ(r.body, row.body);
        } else {
            EXPECT_FALSE(r.error.empty());
            EXPECT_TRUE(r.body.empty());
        }
    }
}

// A 413 that the service sends before it has read an upload's body, and closes:
// the client reports the answer, not a failure to send.
TEST_F(HttpClientWireTest, AnEarlyRefusalOfAnUploadIsTheAnswer) {
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        EarlyAnswerServer server(withLength("HTTP/1.1 413 Payload Too Large\r\nConnection: close\r\n", "too large"));
        HttpRequest upload;
        upload.method = "POST";
        upload.url = server.url("/upload");
        upload.part = HttpPart{"file", "head.png", "image/png", std::string(4 * 1024 * 1024, 'x')};
        HttpResponse r = fetch(upload);
        ASSERT_TRUE(r.transportOk) << r.error;
        EXPECT_EQ(r.status, 413);
    }
}

// The service closing a kept connection after it read a request and before any
// byte of the answer (its idle time ran out, or a proxy dropped the answer). A
// load is asked again, once, on a new connection; a request that changes something
// is never sent twice: it fails, and the service saw it once.
TEST_F(HttpClientWireTest, AKeptConnectionDroppedBeforeTheAnswer) {
    const std::string answer = withLength("HTTP/1.1 200 OK\r\n", "fine");
    struct Row {
        const char* name;
        HttpRequest request;
        bool answered;
    };
    HttpRequest load;
    load.url = "/second";
    HttpRequest marked = load;
    marked.sendOnce = true;
    HttpRequest post;
    post.method = "POST";
    post.url = "/invest";
    post.form = {{"money", "2000"}};
    HttpRequest upload = post;
    upload.part = HttpPart{"file", "a.png", "image/png", "png"};
    const std::vector<Row> rows = {
        {"a load", load, true},
        {"a GET that submits", marked, false},
        {"a form POST", post, false},
        {"an upload", upload, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The first request leaves a kept connection; the second is read on it (or on a
        // new one) and dropped; the third reply answers a load asked again.
        ScriptedServer server({{answer}, ScriptedServer::dropped(), {answer}});
        EXPECT_EQ(get(server.url("/first")).body, "fine");
        HttpRequest request = row.request;
        request.url = server.url(request.url);
        HttpResponse r = fetch(request);
        const auto seen = server.seen();
        const auto path = request.url.substr(request.url.rfind('/'));
        const auto sentTimes = std::count_if(seen.begin(), seen.end(), [&](const ScriptedServer::Seen& s) {
            return s.head.find(" " + path + " HTTP/1.1") != std::string::npos;
        });
        if (row.answered) {
            ASSERT_TRUE(r.transportOk) << r.error;
            EXPECT_EQ(r.body, "fine");
            EXPECT_EQ(sentTimes, 2);
            ASSERT_EQ(seen.size(), 3u);
            EXPECT_EQ(seen[1].connection, 0);  // kept, then dropped
            EXPECT_EQ(seen[2].connection, 1);
        } else {
            EXPECT_FALSE(r.transportOk);
            EXPECT_EQ(r.errorCode, CURLE_GOT_NOTHING) << r.error;
            EXPECT_EQ(sentTimes, 1);
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_NE(seen[1].connection, 0);  // never on a kept connection
        }
    }
    {
        // A load dropped twice fails after its one retry.
        ScriptedServer server({{answer}, ScriptedServer::dropped(), ScriptedServer::dropped(), {answer}});
        EXPECT_TRUE(get(server.url("/first")).transportOk);
        HttpResponse r = get(server.url("/second"));
        EXPECT_FALSE(r.transportOk);
        EXPECT_EQ(r.errorCode, CURLE_GOT_NOTHING) << r.error;
        EXPECT_EQ(server.seen().size(), 3u);
    }
    {
        // A new connection dropped is not tried again.
        ScriptedServer server({ScriptedServer::dropped(), {answer}});
        HttpResponse r = get(server.url("/first"));
        EXPECT_EQ(r.errorCode, CURLE_GOT_NOTHING) << r.error;
        EXPECT_EQ(server.seen().size(), 1u);
    }
}

// An answer nobody asked for: a server whose idle time ran out writes a 408 on the
// kept connection (and closes it, or not yet), before a request or as one comes.
// Waiting before the request goes out, it is never taken for its answer; a 408
// that comes as the request does says it was not read. Either way a load goes out
// once more on a new connection; a request that changes something has one of
// its own anyway.
TEST_F(HttpClientWireTest, AnAnswerWaitingBeforeTheRequestIsNeverTaken) {
    const std::string answer = withLength("HTTP/1.1 200 OK\r\n", "fine");
    const std::string timedOut = withLength("HTTP/1.1 408 Request Timeout\r\nConnection: close\r\n", "");
    HttpRequest load;
    load.url = "/second";
    HttpRequest post;
    post.method = "POST";
    post.url = "/second";
    post.form = {{"money", "2000"}};
    struct Row {
        const char* name;
        std::vector<ScriptedServer::Reply> replies;  // the first one answers "/first"
        HttpRequest request;
        long status;                  // the answer taken
        std::vector<int> connections;  // of each time the request reached the server
    };
    const std::vector<Row> rows = {
        {"a 408 on the idle connection, then closed", {{answer, false, {}, timedOut}, {answer}}, load, 200, {1}},
        {"a 408 on the idle connection, left open", {{answer, false, {}, timedOut, true}, {answer}}, load, 200, {1}},
        {"a submission after a 408 on the idle connection", {{answer, false, {}, timedOut}, {answer}}, post, 200, {1}},
        {"a 408 as a load comes on the kept connection", {{answer}, {timedOut, true}, {answer}}, load, 200, {0, 1}},
        {"a 408 again on the new connection is the answer", {{answer}, {timedOut, true}, {timedOut, true}}, load, 408, {0, 1}},
        {"a submission's 408 is its answer", {{answer}, {timedOut, true}, {answer}}, post, 408, {1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer server(row.replies);
        ASSERT_EQ(get(server.url("/first")).body, "fine");
        if (!row.replies[0].unasked.empty()) server.writeUnasked();
        HttpRequest request = row.request;
        request.url = server.url(request.url);
        HttpResponse r = fetch(request);
        ASSERT_TRUE(r.transportOk) << r.error;
        EXPECT_EQ(r.status, row.status);
        if (row.status == 200) {
            EXPECT_EQ(r.body, "fine");
        }
        std::vector<int> connections;
        for (const auto& seen : server.seen())
            if (seen.head.find(" /second HTTP/1.1") != std::string::npos) connections.push_back(seen.connection);
        EXPECT_EQ(connections, row.connections);
    }
}

// The client's own second try (a load answered 408 on a kept connection goes out
// again on a new one) is never a submission's, whichever connection it went on:
// a GET that submits and a POST answered 408 as they come are told that answer,
// and the service saw each once. A submission has a connection of its own, where
// no such answer can come; the rule is turned off here so that what guards the
// second try is seen on its own: the request's marks (a POST, `sendOnce`) and
// the check of them before a request goes again.
TEST_F(HttpClientWireTest, TheClientsSecondTryIsNeverASubmissions) {
    const std::string answer = withLength("HTTP/1.1 200 OK\r\n", "fine");
    const std::string timedOut = withLength("HTTP/1.1 408 Request Timeout\r\nConnection: close\r\n", "");
    HttpRequest marked;
    marked.url = "/second";
    marked.sendOnce = true;
    HttpRequest post;
    post.method = "POST";
    post.url = "/second";
    post.form = {{"money", "2000"}};
    HttpRequest load;
    load.url = "/second";
    struct Row {
        const char* name;
        HttpRequest request;
        bool freshConnection;  // the rule for submissions
        long status;            // the answer told
        std::vector<int> connections;  // of each time the request reached the server
    };
    const std::vector<Row> rows = {
        {"a GET that submits, on the kept connection", marked, false, 408, {0}},
        {"a POST, on the kept connection", post, false, 408, {0}},
        {"a GET that submits, on a connection of its own", marked, true, 408, {1}},
        {"a POST, on a connection of its own", post, true, 408, {1}},
        {"a load goes again", load, true, 200, {0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HttpClient::setFreshConnections(row.freshConnection);
        ScriptedServer server({{answer}, {timedOut, true}, {answer}});
        ASSERT_EQ(get(server.url("/first")).body, "fine");
        HttpRequest request = row.request;
        request.url = server.url(request.url);
        HttpResponse r = fetch(request);
        HttpClient::setFreshConnections(true);
        ASSERT_TRUE(r.transportOk) << r.error;
        EXPECT_EQ(r.status, row.status);
        std::vector<int> connections;
        for (const auto& seen : server.seen())
            if (seen.head.find(" /second HTTP/1.1") != std::string::npos) connections.push_back(seen.connection);
        EXPECT_EQ(connections, row.connections);
    }
}

// A load goes out again once at most: a second try that meets an answer nobody
// asked for too is told that answer, never sent a third time. The second try has
// a connection of its own, where none can wait; the rule is turned off here (the
// second try goes on another kept connection) so that the count is seen on its own.
TEST_F(HttpClientWireTest, ALoadGoesAgainOnceAtMost) {
    const std::string answer = withLength("HTTP/1.1 200 OK\r\n", "fine");
    const std::string timedOut = withLength("HTTP/1.1 408 Request Timeout\r\nConnection: close\r\n", "");
    ScriptedServer server({{answer}, {answer}, {timedOut, true}, {timedOut, true}, {answer}});
    // Two loads at once: two connections, both kept.
    int answered = 0;
    for (const char* path : {"/first", "/also-first"}) {
        HttpRequest request;
        request.url = server.url(path);
        http.send(request, [&](const HttpResponse& r) { answered += r.transportOk && r.body == "fine"; });
    }
    ASSERT_TRUE(loop.runUntilIdle());
    ASSERT_EQ(answered, 2);
    ASSERT_EQ(server.seen().size(), 2u);
    ASSERT_NE(server.seen()[0].connection, server.seen()[1].connection);

    HttpClient::setFreshConnections(false);
    const HttpResponse r = get(server.url("/second"));
    HttpClient::setFreshConnections(true);
    ASSERT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.status, 408);
    std::vector<int> connections;
    for (const auto& seen : server.seen())
        if (seen.head.find(" /second HTTP/1.1") != std::string::npos) connections.push_back(seen.connection);
    EXPECT_EQ(connections.size(), 2u);
    EXPECT_EQ(std::set<int>(connections.begin(), connections.end()), (std::set<int>{0, 1}));
}

// A load whose kept connections die under it, one after the other, as each
// takes the request (the server read it and closed without a word): libcurl
// sends it again by itself on the next kept connection, and that send counts
// as the load's second try. Twice in all, never a third time.
TEST_F(HttpClientWireTest, ALoadGoesTwiceAtMostWhenItsConnectionsDie) {
    const std::string answer = withLength("HTTP/1.1 200 OK\r\n", "fine");
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "the second try on a connection of its own" : "on a kept one");
        ScriptedServer server({{answer}, {answer}, {answer}, ScriptedServer::dropped(), ScriptedServer::dropped(),
                               ScriptedServer::dropped(), {answer}});
        // Three loads at once: three connections, all kept.
        int answered = 0;
        for (const char* path : {"/first", "/also-first", "/and-first"}) {
            HttpRequest request;
            request.url = server.url(path);
            http.send(request, [&](const HttpResponse& r) { answered += r.transportOk && r.body == "fine"; });
        }
        ASSERT_TRUE(loop.runUntilIdle());
        ASSERT_EQ(answered, 3);
        HttpClient::setFreshConnections(fresh);
        get(server.url("/more"));
        HttpClient::setFreshConnections(true);
        size_t sends = 0;
        for (const auto& seen : server.seen()) sends += seen.head.find(" /more HTTP/1.1") != std::string::npos;
        EXPECT_GE(sends, 1u);
        EXPECT_LE(sends, 2u);
    }
}

// A connection is used again only after an answer that ended cleanly where its
// framing said, and that did not ask for the connection to end.
TEST_F(HttpClientWireTest, AConnectionIsKeptOnlyAfterACleanAnswer) {
    struct Row {
        const char* name;
        std::string reply;
        bool kept;
    };
    const std::vector<Row> rows = {
        {"a declared length", withLength("HTTP/1.1 200 OK\r\n", "one"), true},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\none\r\n0\r\n\r\n", true},
        {"Connection: close", withLength("HTTP/1.1 200 OK\r\nConnection: close\r\n", "one"), false},
        {"HTTP/1.0", withLength("HTTP/1.0 200 OK\r\n", "one"), false},
        {"HTTP/1.0 with keep-alive", withLength("HTTP/1.0 200 OK\r\nConnection: keep-alive\r\n", "one"), true},
        {"bytes past the declared length", withLength("HTTP/1.1 200 OK\r\n", "one") + "HTTP/1.1 200 OK\r\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer server({{row.reply}, {withLength("HTTP/1.1 200 OK\r\n", "two")}});
        HttpResponse first = get(server.url("/one"));
        ASSERT_TRUE(first.transportOk) << first.error;
        EXPECT_EQ(first.body, "one");
        HttpResponse second = get(server.url("/two"));
        ASSERT_TRUE(second.transportOk) << second.error;
        EXPECT_EQ(second.body, "two");
        const auto seen = server.seen();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].connection == seen[0].connection, row.kept);
    }
}

// The request line's target made of an address: no fragment, a "/" for an address
// without a path, dot segments resolved.
TEST_F(HttpClientWireTest, TheTargetIsMadeOfTheAddress) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"/list?page=1&token=a%20b#top", "/list?page=1&token=a%20b"},
        {"", "/"},
        {"?a=1", "/?a=1"},
        {"/x/../hello", "/hello"},
        {"/./a/b/..?q=/../x", "/a/?q=/../x"},
        {"/a/.hidden/..b", "/a/.hidden/..b"},
    };
    const std::string reply = withLength("HTTP/1.1 200 OK\r\n", "ok");
    ScriptedServer server(std::vector<ScriptedServer::Reply>(rows.size(), {reply}));
    for (const auto& [address, target] : rows) {
        SCOPED_TRACE(address);
        HttpResponse r = get("http://127.0.0.1:" + std::to_string(server.port()) + address);
        ASSERT_TRUE(r.transportOk) << r.error;
        const std::string head = server.seen().back().head;
        EXPECT_EQ(head.substr(0, head.find("\r\n")), "GET " + target + " HTTP/1.1");
    }
}

TEST_F(HttpClientWireTest, LocalhostIsReachedOnWhicheverAddressListens) {
    ScriptedServer server({{withLength("HTTP/1.1 200 OK\r\n", "here")}});
    HttpResponse r = get("http://localhost:" + std::to_string(server.port()) + "/x");
    ASSERT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.body, "here");
    ASSERT_EQ(server.seen().size(), 1u);
    EXPECT_NE(server.seen()[0].head.find("\r\nHost: localhost:" + std::to_string(server.port()) + "\r\n"), std::string::npos);
}


// What a request is on the wire: the form's fields escaped in the order given, the
// request's own headers (one with no value left out), no "Expect" round trip, the
// upload as one file part after the text fields, a GET without its fragment.
TEST_F(HttpClientWireTest, RequestsLeaveAsTheServiceReadsThem) {
    HttpRequest form;
    form.method = "POST";
    form.url = "/form?kind=a%20b";
    form.form = {{"userName", "13800000000"}, {"password", "a&b=c+d e%"}, {"memo", "中文 备注"}, {"zeta", ""}, {"a+b", "x/y?z#~"}};
    form.headers = {{"X-Session", "s 1"}, {"X-Empty", ""}};
    HttpRequest upload;
    upload.method = "POST";
    upload.url = "/upload";
    upload.form = {{"uid", "7"}};
    const std::string picture = std::string("\x89PNG\r\n\0\0", 8) + std::string(100000, 'x');
    upload.part = HttpPart{"file", "head.png", "", picture};
    HttpRequest load;
    load.url = "/list?page=1&token=abc#top";

    const std::string reply = withLength("HTTP/1.1 200 OK\r\n", "ok");
    ScriptedServer server({{reply}, {reply}, {reply}});
    for (HttpRequest request : {form, upload, load}) {
        request.url = server.url(request.url);
        HttpResponse r = fetch(request);
        EXPECT_TRUE(r.transportOk) << r.error;
    }
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 3u);
    const auto line = [](const ScriptedServer::Seen& s) { return s.head.substr(0, s.head.find("\r\n")); };
    const auto has = [](const ScriptedServer::Seen& s, const std::string& header) {
        return s.head.find("\r\n" + header + "\r\n") != std::string::npos;
    };

    EXPECT_EQ(line(seen[0]), "POST /form?kind=a%20b HTTP/1.1");
    EXPECT_EQ(seen[0].body,
              "userName=13800000000&password=a%26b%3Dc%2Bd%20e%25&memo=%E4%B8%AD%E6%96%87%20%E5%A4%87%E6%B3%A8&zeta=&"
              "a%2Bb=x%2Fy%3Fz%23~");
    EXPECT_TRUE(has(seen[0], "Content-Type: application/x-www-form-urlencoded"));
    EXPECT_TRUE(has(seen[0], "X-Session: s 1"));
    EXPECT_EQ(seen[0].head.find("X-Empty"), std::string::npos);
    EXPECT_EQ(seen[0].head.find("Expect"), std::string::npos);

    EXPECT_EQ(line(seen[1]), "POST /upload HTTP/1.1");
    EXPECT_NE(seen[1].head.find("Content-Type: multipart/form-data; boundary="), std::string::npos);
    EXPECT_EQ(seen[1].head.find("Expect"), std::string::npos);
    const std::string& body = seen[1].body;
    const size_t uid = body.find("Content-Disposition: form-data; name=\"uid\"\r\n\r\n7\r\n");
    const size_t file = body.find("Content-Disposition: form-data; name=\"file\"; filename=\"head.png\"\r\n");
    ASSERT_NE(uid, std::string::npos) << body.substr(0, 400);
    ASSERT_NE(file, std::string::npos) << body.substr(0, 400);
    EXPECT_LT(uid, file);
    EXPECT_NE(body.find(picture), std::string::npos);

    EXPECT_EQ(line(seen[2]), "GET /list?page=1&token=abc HTTP/1.1");
    EXPECT_NE(seen[2].head.find("Accept-Encoding: "), std::string::npos);
}

}  // namespace
