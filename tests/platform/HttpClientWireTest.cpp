// The HTTP client on the wire: answers framed every way a server frames them (and
// some ways it should not), connections kept, dropped and retried, and the bytes
// of a request as they leave. Most cases run through both engines: ours must end
// every answer as libcurl ends it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HttpClientEngines.h"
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
    };
    // The request is read, nothing is written, and the connection ends.
    static Reply dropped() { return {"", true}; }

    struct Seen {
        int connection;       // 0 for the first connection accepted, and so on
        std::string head;     // request line and headers
        std::string body;
    };

    explicit ScriptedServer(std::vector<Reply> replies) : replies_(std::move(replies)) {
        listener_ = http_engines::listenOnLoopback(port_);
        acceptor_ = std::thread([this] { acceptAll(); });
    }

    ~ScriptedServer() {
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

class HttpClientWireTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine.emplace(GetParam());
        loop.reset();
        loop.setVirtualTime(true);
    }
    void TearDown() override {
        http.cancelAll();
        EXPECT_TRUE(loop.runUntilIdle());
        loop.reset();
        engine.reset();
    }

    HttpResponse fetch(HttpRequest request) { return http_engines::fetch(http, loop, std::move(request)); }

    HttpResponse get(const std::string& url) {
        HttpRequest request;
        request.url = url;
        return fetch(request);
    }

    std::optional<http_engines::Use> engine;
    RunLoop& loop = RunLoop::main();
    HttpClient& http = HttpClient::shared();
};

// Every way an answer may be framed, and the faults a server may make: each ends
// with the same outcome and failure code through either engine.
TEST_P(HttpClientWireTest, AnswersEndAsLibcurlEndsThem) {
    const std::string json = R"({"rcd":"R0001","list":[1,2,3]})";
    struct Row {
        const char* name;
        std::string reply;
        int errorCode;     // 0: the answer arrives
        long status;
        std::string body;  // when it arrives
        // Where libcurl lets a malformed answer through, ours fails it: libcurl's outcome.
        std::optional<int> curlCode = std::nullopt;
        std::string curlBody = "";
        std::vector<size_t> cuts = {};  // where the server pauses
    };
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    const std::vector<Row> rows = {
        {"a declared length", withLength(ok, json), 0, 200, json},
        {"no length: the body runs until the connection closes", ok + "\r\n" + json, 0, 200, json},
        {"HTTP/1.0", withLength("HTTP/1.0 200 OK\r\n", json), 0, 200, json},
        {"an interim 100 first", "HTTP/1.1 100 Continue\r\n\r\n" + withLength(ok, json), 0, 200, json},
        // In pieces: inside the interim answer's end, inside the answer's own head and its
        // blank line, inside a chunk's size line.
        {"an interim 100 and a chunked answer in pieces",
         "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Transfer-Encoding: chunked\r\n\r\n" + hex(json.size()) + "\r\n" + json +
             "\r\n0\r\n\r\n",
         0, 200, json, std::nullopt, "", {30, 25 + ok.size() + 28, 25 + ok.size() + 30, 25 + ok.size() + 33}},
        {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", 0, 200, "ok"},
        {"no reason phrase", withLength("HTTP/1.1 404\r\n", "gone"), 0, 404, "gone"},
        {"chunked, with an extension and a trailer",
         ok + "Transfer-Encoding: chunked\r\n\r\n4;x=1\r\n" + json.substr(0, 4) + "\r\n" + hex(json.size() - 4) + "\r\n" +
             json.substr(4) + "\r\n0\r\nX-Sum: 1\r\n\r\n",
         0, 200, json},
        {"gzip", withLength(ok + "Content-Encoding: gzip\r\n", KeptAliveServer::gzip(json)), 0, 200, json},
        {"deflate with zlib's wrapper", withLength(ok + "Content-Encoding: deflate\r\n", deflated(json, true)), 0, 200, json},
        {"deflate without it", withLength(ok + "Content-Encoding: deflate\r\n", deflated(json, false)), 0, 200, json},
        {"204 with no body", "HTTP/1.1 204 No Content\r\n\r\n", 0, 204, ""},
        {"a 302 is an answer", withLength("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\n", ""), 0, 302, ""},
        {"a body cut short", ok + "Content-Length: 100\r\n\r\n" + json, CURLE_PARTIAL_FILE, 200, ""},
        {"a chunked body cut short", ok + "Transfer-Encoding: chunked\r\n\r\n40\r\n" + json, CURLE_PARTIAL_FILE, 200, ""},
        {"a chunk size that is no number", ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" + json, CURLE_RECV_ERROR, 200, ""},
        {"gzip that is not gzip", withLength(ok + "Content-Encoding: gzip\r\n", json), CURLE_BAD_CONTENT_ENCODING, 200, ""},
        {"an unknown content encoding", withLength(ok + "Content-Encoding: compress\r\n", json), CURLE_BAD_CONTENT_ENCODING, 200, ""},
        {"a status that is no number", withLength("HTTP/1.1 2x0 OK\r\n", json), CURLE_UNSUPPORTED_PROTOCOL, 0, ""},
        {"not HTTP", "SSH-2.0-OpenSSH_9.2\r\n\r\n", CURLE_UNSUPPORTED_PROTOCOL, 0, ""},
        {"headers cut short", "HTTP/1.1 200 OK\r\nContent-Ty", CURLE_RECV_ERROR, 200, "", CURLE_OK, ""},
        {"a length that is no number", ok + "Content-Length: 1x\r\n\r\n" + json, CURLE_WEIRD_SERVER_REPLY, 200, "", CURLE_OK,
         "{"},
        {"two lengths", ok + "Content-Length: 3\r\nContent-Length: 4\r\n\r\n" + json, CURLE_WEIRD_SERVER_REPLY, 200, "",
         CURLE_OK, json.substr(0, 4)},
        {"an unknown version", withLength("HTTP/1.7 200 OK\r\n", json), CURLE_UNSUPPORTED_PROTOCOL, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer server({{row.reply, true, row.cuts}});
        HttpResponse r = get(server.url("/answer"));
        const bool curl = std::string(GetParam()) == "curl";
        const int errorCode = curl && row.curlCode ? *row.curlCode : row.errorCode;
        const std::string body = curl && row.curlCode ? row.curlBody : row.body;
        EXPECT_EQ(r.errorCode, errorCode) << r.error << " (status " << r.status << ", body \"" << r.body << "\")";
        EXPECT_EQ(r.transportOk, errorCode == 0);
        if (errorCode == 0) {
            EXPECT_EQ(r.status, row.status);
            EXPECT_EQ(r.body, body);
        } else {
            EXPECT_FALSE(r.error.empty());
        }
    }
}

// The service closing a kept connection while a request is on its way (its idle
// time ran out): the request goes once more on a new connection, and only once.
TEST_P(HttpClientWireTest, AKeptConnectionDroppedBeforeTheAnswerIsRetriedOnceOnANewOne) {
    const std::string answer = withLength("HTTP/1.1 200 OK\r\n", "fine");
    {
        ScriptedServer server({{answer}, ScriptedServer::dropped(), {answer}});
        EXPECT_EQ(get(server.url("/first")).body, "fine");
        HttpResponse r = get(server.url("/second"));
        ASSERT_TRUE(r.transportOk) << r.error;
        EXPECT_EQ(r.body, "fine");
        const auto seen = server.seen();
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[1].connection, 0);  // kept, then dropped
        EXPECT_EQ(seen[2].connection, 1);
        EXPECT_EQ(seen[2].head, seen[1].head);
    }
    {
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

// A connection is used again only after an answer that ended cleanly where its
// framing said, and that did not ask for the connection to end.
TEST_P(HttpClientWireTest, AConnectionIsKeptOnlyAfterACleanAnswer) {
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

// The request line's target as libcurl makes it of an address: no fragment, a "/"
// for an address without a path, dot segments resolved (ours hands those to libcurl).
TEST_P(HttpClientWireTest, TheTargetIsWhatLibcurlMakesOfTheAddress) {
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

TEST_P(HttpClientWireTest, LocalhostIsReachedOnWhicheverAddressListens) {
    ScriptedServer server({{withLength("HTTP/1.1 200 OK\r\n", "here")}});
    HttpResponse r = get("http://localhost:" + std::to_string(server.port()) + "/x");
    ASSERT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.body, "here");
    ASSERT_EQ(server.seen().size(), 1u);
    EXPECT_NE(server.seen()[0].head.find("\r\nHost: localhost:" + std::to_string(server.port()) + "\r\n"), std::string::npos);
}

HTTP_CLIENT_BOTH_ENGINES(HttpClientWireTest);

// What a request is on the wire through each engine: ours writes the form and the
// upload byte for byte as libcurl does (the boundary aside), so the service reads
// the same fields either way.
TEST(HttpClientWire, RequestsLeaveAsLibcurlWritesThem) {
    RunLoop& loop = RunLoop::main();
    loop.reset();
    loop.setVirtualTime(true);
    HttpRequest form;
    form.method = "POST";
    form.url = "/form?kind=a%20b";
    form.form = {{"userName", "13800000000"}, {"password", "a&b=c+d e%"}, {"memo", "中文 备注"}, {"zeta", ""}, {"a+b", "x/y?z#~"}};
    form.headers = {{"X-Session", "s 1"}, {"X-Empty", ""}};
    HttpRequest upload;
    upload.method = "POST";
    upload.url = "/upload";
    upload.form = {{"uid", "7"}};
    upload.part = HttpPart{"fi\"le", "head\".png", "", std::string("\x89PNG\r\n\0\0", 8) + std::string(100000, 'x')};
    HttpRequest get;
    get.url = "/list?page=1&token=abc#top";

    const auto send = [&](const char* engine) {
        http_engines::Use use(engine);
        const std::string reply = withLength("HTTP/1.1 200 OK\r\n", "ok");
        ScriptedServer server({{reply}, {reply}, {reply}});
        for (HttpRequest request : {form, upload, get}) {
            request.url = server.url(request.url);
            int calls = 0;
            HttpClient::shared().send(request, [&](const HttpResponse& r) {
                EXPECT_TRUE(r.transportOk) << engine << ": " << r.error;
                ++calls;
            });
            EXPECT_TRUE(loop.runUntilIdle());
            EXPECT_EQ(calls, 1);
        }
        return server.seen();
    };
    const auto ours = send("plain");
    const auto curls = send("curl");
    ASSERT_EQ(ours.size(), 3u);
    ASSERT_EQ(curls.size(), 3u);

    // The header lines, in any order, the port and the boundary aside.
    const auto headers = [](const ScriptedServer::Seen& seen) {
        std::map<std::string, std::string> out;
        size_t at = seen.head.find("\r\n") + 2;
        while (at < seen.head.size()) {
            const size_t end = seen.head.find("\r\n", at);
            const std::string line = seen.head.substr(at, end - at);
            const size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            std::string value = line.substr(colon + 2);
            if (name == "host") value = value.substr(0, value.find(':'));
            if (name == "content-type") value = value.substr(0, value.find("boundary="));
            out[name] = value;
            at = end + 2;
        }
        return out;
    };
    const auto boundaryOf = [](const ScriptedServer::Seen& seen) {
        const size_t at = seen.head.find("boundary=");
        return at == std::string::npos ? std::string() : seen.head.substr(at + 9, seen.head.find("\r\n", at) - at - 9);
    };
    const auto withoutBoundary = [&](const ScriptedServer::Seen& seen) {
        std::string body = seen.body;
        const std::string boundary = boundaryOf(seen);
        for (size_t at; !boundary.empty() && (at = body.find(boundary)) != std::string::npos;)
            body.replace(at, boundary.size(), "BOUNDARY");
        return body;
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ours[i].head.substr(0, ours[i].head.find("\r\n")), curls[i].head.substr(0, curls[i].head.find("\r\n")));
        auto ourHeaders = headers(ours[i]);
        auto curlHeaders = headers(curls[i]);
        // Ours asks for what it unpacks; libcurl names every packing it was built with.
        EXPECT_NE(ourHeaders["accept-encoding"].find("gzip"), std::string::npos);
        ourHeaders.erase("accept-encoding");
        curlHeaders.erase("accept-encoding");
        EXPECT_EQ(ourHeaders, curlHeaders);
        EXPECT_EQ(withoutBoundary(ours[i]), withoutBoundary(curls[i]));
    }
    EXPECT_EQ(ours[0].head.substr(0, ours[0].head.find("\r\n")), "POST /form?kind=a%20b HTTP/1.1");
    EXPECT_EQ(headers(ours[0])["x-session"], "s 1");
    EXPECT_EQ(headers(ours[0]).count("x-empty"), 0u);
    EXPECT_EQ(boundaryOf(ours[1]).size(), boundaryOf(curls[1]).size());
    EXPECT_NE(boundaryOf(ours[1]), boundaryOf(curls[1]));
    EXPECT_EQ(ours[2].head.substr(0, ours[2].head.find("\r\n")), "GET /list?page=1&token=abc HTTP/1.1");
    loop.reset();
}

}  // namespace
