// The HTTP client against the fake service: compressed answers, the cap on an
// answer's body (as received and as unpacked), and connections and handles
// reused across requests, also after a failed or cancelled one.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <optional>
#include <string>
#include <vector>

#include "FakeService.h"
#include "KeptAliveServer.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "http/HttpClient.h"
#include "HttpClientSupport.h"

namespace {

class HttpClientAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.reset();
        loop.setVirtualTime(true);
        service.start();
    }
    void TearDown() override {
        http.cancelAll();
        service.release();
        EXPECT_TRUE(loop.runUntilIdle());
        Settings::unset("http.maxBodyBytes");
        loop.reset();
    }

    HttpResponse get(const std::string& path) {
        HttpRequest request;
        request.url = service.baseUrl() + path;
        HttpResponse out;
        int calls = 0;
        http.send(request, [&](const HttpResponse& r) {
            out = r;
            bodyRoom = r.body.capacity();
            ++calls;
        });
        EXPECT_TRUE(loop.runUntilIdle());
        EXPECT_EQ(calls, 1);
        return out;
    }

    static FakeService::Answer gzipped(const std::string& text) {
        FakeService::Answer a;
        a.contentType = "application/json";
        a.body = KeptAliveServer::gzip(text);
        a.headers = {{"Content-Encoding", "gzip"}};
        return a;
    }

    size_t bodyRoom = 0;  // the room of the last answer's body as the client held it
    FakeService service;
    RunLoop& loop = RunLoop::main();
    HttpClient& http = HttpClient::shared();
};

TEST_F(HttpClientAnswersTest, CompressedAnswersArriveUnpacked) {
    const std::string json = R"({"rcd":"R0001","rmg":"成功","list":[)" + std::string(20000, ' ') + "]}";
    FakeService::Answer compressed = FakeService::json(json);
    compressed.compress = true;
    service.stubAnswer("GET", "/compressed", compressed);
    service.stub("GET", "/plain", json);

    HttpResponse r = get("/compressed");
    ASSERT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.body, json);
    EXPECT_EQ(r.contentType, "application/json");
    // The client asked for compressed answers.
    auto accepted = service.lastRequest("/compressed")->header("Accept-Encoding");
    ASSERT_TRUE(accepted);
    EXPECT_NE(accepted->find("gzip"), std::string::npos);

    r = get("/plain");
    ASSERT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.body, json);
}

// The cap holds for the body as declared, as received and as unpacked; an answer
// past it is a transport failure with no body, one at the cap arrives whole.
TEST_F(HttpClientAnswersTest, AnAnswerPastTheCapIsATransportFailure) {
    struct Row {
        const char* name;
        std::optional<std::string> cap;  // the setting; none: not set (16 MB)
        FakeService::Answer answer;
        bool arrives;
    };
    const size_t mb = 1024 * 1024;
    const std::string zeros(2 * mb, '0');
    const std::string json = "[\"" + zeros + "\"]";
    std::vector<Row> rows = {
        {"plain, one byte past the cap", "1000", FakeService::json(std::string(1001, ' ')), false},
        {"plain, at the cap", "1000", FakeService::json(std::string(1000, ' ')), true},
        {"gzip of 2 KB unpacking to 2 MB past a 1 MB cap", "1048576", gzipped(json), false},
        {"gzip unpacking to exactly the cap", std::to_string(json.size()), gzipped(json), true},
        {"the service's own compression past the cap", "1048576", [&] {
             FakeService::Answer a = FakeService::json(json);
             a.compress = true;
             return a;
         }(), false},
        {"no setting: 16 MB past the default cap", std::nullopt,
         FakeService::json(std::string(HttpClient::kDefaultMaxBodyBytes + 1, ' ')), false},
        {"a setting that is no number: the default", "lots", FakeService::json(std::string(3 * mb, ' ')), true},
        // "0" is no cap of no bytes, nor no cap at all: the default.
        {"a setting of 0: an answer arrives", "0", FakeService::json(std::string(1000, ' ')), true},
        {"a setting of 0: the default cap still holds", "0",
         gzipped("[\"" + std::string(HttpClient::kDefaultMaxBodyBytes, '0') + "\"]"), false},
        {"a negative setting: the default", "-5", FakeService::json(std::string(1000, ' ')), true},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.cap) Settings::set("http.maxBodyBytes", *row.cap);
        else Settings::unset("http.maxBodyBytes");
        ASSERT_LT(row.answer.body.size(), 2 * HttpClient::kDefaultMaxBodyBytes);
        service.stubAnswer("GET", "/answer", row.answer);
        HttpResponse r = get("/answer");
        if (row.arrives) {
            EXPECT_TRUE(r.transportOk) << r.error;
            EXPECT_EQ(r.status, 200);
            EXPECT_FALSE(r.body.empty());
            // Grown up to the cap, never past it but for the room a reader may read ahead
            // into (doubling would hold up to twice the cap).
            const size_t cap = row.cap && std::atol(row.cap->c_str()) > 0 ? std::stoul(*row.cap) : HttpClient::kDefaultMaxBodyBytes;
            EXPECT_LE(bodyRoom, cap + HttpResponse::kRoomAfterBody);
            // A small body leaves a reader its room to read ahead into.
            if (r.body.size() <= 256 * 1024) {
                EXPECT_GE(bodyRoom - r.body.size(), HttpResponse::kRoomAfterBody);
            }
        } else {
            EXPECT_FALSE(r.transportOk);
            EXPECT_EQ(r.errorCode, CURLE_FILESIZE_EXCEEDED);
            EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
            EXPECT_TRUE(r.body.empty());
        }
        // Whatever became of it, the next request on the reused handle is answered.
        service.stub("GET", "/after", R"({"ok":1})");
        HttpResponse after = get("/after");
        EXPECT_TRUE(after.transportOk) << after.error;
        EXPECT_EQ(after.body, R"({"ok":1})");
    }
}

namespace {

// A server that answers every request with the same bytes and then, when asked,
// holds the connection without another byte (a stalled answer) until it goes.
class RawServer {
public:
    RawServer(std::string answer, bool stall) : answer_(std::move(answer)), stall_(stall) {
        listener_ = http_test::listenOnLoopback(port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~RawServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/answer"; }

private:
    void serve() {
        for (;;) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            ::send(fd, answer_.data(), answer_.size(), MSG_NOSIGNAL);
            if (stall_) {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return done_; });
            }
            ::close(fd);
        }
    }
    std::string answer_;
    bool stall_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
};

std::string chunked(const std::string& bytes) {
    std::string out;
    for (size_t at = 0; at < bytes.size(); at += 1000) {
        const size_t n = std::min<size_t>(1000, bytes.size() - at);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", n);
        out += size + bytes.substr(at, n) + "\r\n";
    }
    return out + "0\r\n\r\n";
}

}  // namespace

// The client keeps what it read of its settings between requests; a change made
// while it runs, in the environment as much as through Settings, reaches the next one.
TEST_F(HttpClientAnswersTest, TheCapFollowsChangesMadeBetweenRequests) {
    service.stubAnswer("GET", "/answer", FakeService::json(std::string(2000, ' ')));
    EXPECT_TRUE(get("/answer").transportOk);
    setenv("LENDCLIENT_HTTP_MAXBODYBYTES", "1000", 1);
    EXPECT_EQ(get("/answer").errorCode, CURLE_FILESIZE_EXCEEDED) << "the environment set after the first request";
    Settings::set("http.maxBodyBytes", "3000");
    EXPECT_TRUE(get("/answer").transportOk) << "an override over the environment";
    Settings::unset("http.maxBodyBytes");
    EXPECT_EQ(get("/answer").errorCode, CURLE_FILESIZE_EXCEEDED) << "the environment again";
    unsetenv("LENDCLIENT_HTTP_MAXBODYBYTES");
    EXPECT_TRUE(get("/answer").transportOk) << "the default again";
}

// A declared length past the cap is refused when the headers arrive, not when the
// time limit runs out: the answer stalls after its first bytes, and the request
// still ends at once, as too large (the watchdog of runUntilIdle is a third of
// the time limit).
TEST_F(HttpClientAnswersTest, ADeclaredLengthPastTheCapFailsAtOnceEvenIfTheAnswerStalls) {
    Settings::set("http.maxBodyBytes", "1000");
    for (const std::string declared : {"1001", "1099511627776"}) {
        SCOPED_TRACE(declared);
        RawServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + declared + "\r\n\r\n{\"a\":", true);
        HttpRequest request;
        request.url = server.url();
        request.timeoutSeconds = 60;
        HttpResponse out;
        int calls = 0;
        http.send(request, [&](const HttpResponse& r) {
            out = r;
            ++calls;
        });
        const bool ended = loop.runUntilIdle(20);
        if (!ended) {
            http.cancelAll();  // the completion writes into this scope
            loop.runUntilIdle();
        }
        EXPECT_TRUE(ended) << "still waiting on the stalled answer";
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(out.transportOk);
        EXPECT_EQ(out.errorCode, CURLE_FILESIZE_EXCEEDED) << out.error;
        EXPECT_TRUE(out.body.empty());
    }
}

// A chunked, compressed answer declares no length: it is counted as it comes, as
// received and as unpacked, and refused by whichever passes the cap first.
TEST_F(HttpClientAnswersTest, AChunkedCompressedAnswerIsCountedAsItComes) {
    const std::string json = "[\"" + std::string(200000, '0') + "\"]";  // 200 KB
    const std::string packed = KeptAliveServer::gzip(json);                // about 200 bytes
    ASSERT_LT(packed.size(), 1000u);
    // 100 KB of gzip that unpacks to "[1]": empty stored blocks, then the text.
    const std::string little = "[1]";
    std::string padded("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10);
    for (int i = 0; i < 20000; ++i) padded += std::string("\0\0\0\xff\xff", 5);
    padded += std::string("\x01\x03\0\xfc\xff", 5) + little;
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(little.data()), static_cast<uInt>(little.size()));
    for (uLong word : {crc, static_cast<uLong>(little.size())})
        for (int shift = 0; shift < 32; shift += 8) padded += static_cast<char>((word >> shift) & 0xff);
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n"
                             "Transfer-Encoding: chunked\r\n\r\n";
    struct Row {
        const char* name;
        const std::string& packed;
        const std::string& json;
        size_t cap;
        bool arrives;
    };
    const std::vector<Row> rows = {
        {"the cap below the packed size", packed, json, packed.size() / 2, false},
        {"the cap between the packed and the unpacked size", packed, json, 100000, false},
        {"the cap one byte below the unpacked size", packed, json, json.size() - 1, false},
        {"the cap at the unpacked size", packed, json, json.size(), true},
        {"100 KB received past the cap, unpacking to 3 bytes", padded, little, 50000, false},
        {"the same within the cap", padded, little, 200000, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Settings::set("http.maxBodyBytes", std::to_string(row.cap));
        RawServer server(head + chunked(row.packed), false);
        HttpRequest request;
        request.url = server.url();
        HttpResponse out;
        http.send(request, [&](const HttpResponse& r) { out = r; });
        const bool ended = loop.runUntilIdle(20);
        if (!ended) {
            http.cancelAll();  // the completion writes into this scope
            loop.runUntilIdle();
        }
        EXPECT_TRUE(ended);
        if (row.arrives) {
            EXPECT_TRUE(out.transportOk) << out.error;
            EXPECT_EQ(out.body, row.json);
        } else {
            EXPECT_FALSE(out.transportOk);
            EXPECT_EQ(out.errorCode, CURLE_FILESIZE_EXCEEDED) << out.error;
            EXPECT_TRUE(out.body.empty());
        }
    }
}

TEST_F(HttpClientAnswersTest, RequestsInTurnShareOneConnectionAlsoAfterACancelledOne) {
    service.stub("GET", "/a", R"({"a":1})");
    ASSERT_TRUE(get("/a").transportOk);
    ASSERT_TRUE(get("/a").transportOk);
    auto seen = service.requests("GET", "/a");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].clientPort, 0);
    EXPECT_EQ(seen[0].clientPort, seen[1].clientPort);

    // A request cancelled halfway: its connection is given up, its handle reused.
    service.hang("GET", "/held");
    HttpRequest held;
    held.url = service.baseUrl() + "/held";
    int cancelled = 0;
    auto id = http.send(held, [&](const HttpResponse& r) { cancelled += r.errorCode == HttpResponse::kCancelled; });
    ASSERT_TRUE(loop.runUntil([&] { return service.hanging() == 1; }));
    http.cancel(id);
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(cancelled, 1);
    service.release();

    service.clearRequests();
    for (int i = 0; i < 3; ++i) {
        HttpResponse r = get("/a");
        ASSERT_TRUE(r.transportOk) << r.error;
        EXPECT_EQ(r.body, R"({"a":1})");
    }
    seen = service.requests("GET", "/a");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].clientPort, seen[0].clientPort);
    EXPECT_EQ(seen[2].clientPort, seen[0].clientPort);
}


}  // namespace
