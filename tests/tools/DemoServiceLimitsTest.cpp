// The demo service holds a request's body to 1 MB, as sent and as unpacked: past
// it the answer is 413 and the service never holds the rest, whether the body
// declares its length, comes in chunks or comes compressed. Its heads are
// bounded in size and in time, its connections in number, and its backlog holds
// a burst of them.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DemoService.h"
#include "HeapPeak.h"
#include "KeptAliveServer.h"
#include "foundation/Value.h"

namespace {

constexpr size_t kLimit = size_t{1} << 20;

bool sendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The body of a request, piece by piece as a client sends it (none: the headers only).
using Pieces = std::function<bool(std::string& piece)>;

Pieces whole(std::string body) {
    auto sent = std::make_shared<bool>(false);
    return [body = std::move(body), sent](std::string& piece) {
        if (*sent) return false;
        *sent = true;
        piece = body;
        return true;
    };
}

// `total` bytes of 'a' in chunks of 64 KB, framed as chunked transfer when asked.
Pieces repeated(size_t total, bool chunked) {
    auto left = std::make_shared<size_t>(total);
    auto ended = std::make_shared<bool>(false);
    return [=](std::string& piece) {
        if (*left == 0) {
            if (!chunked || *ended) return false;
            *ended = true;
            piece = "0\r\n\r\n";
            return true;
        }
        const size_t n = std::min<size_t>(*left, 64 * 1024);
        *left -= n;
        piece.assign(n, 'a');
        if (chunked) {
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", n);
            piece = size + piece + "\r\n";
        }
        return true;
    };
}

// Bytes framed as one chunk and the end of a chunked body.
Pieces chunkedWhole(const std::string& body) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", body.size());
    return whole(size + body + "\r\n0\r\n\r\n");
}

struct Exchange {
    int status = 0;
    std::string answer;
};

// One request on a connection of its own ("Connection: close"): the head, the body
// sent on a thread of its own while the answer is read until the service closes.
Exchange exchange(int port, const std::string& head, Pieces body) {
    Exchange out;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    timeval watchdog{30, 0};  // a service that never answers fails the test instead of hanging it
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &watchdog, sizeof watchdog);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return out;
    }
    std::thread sender([&] {
        if (!sendAll(fd, head)) return;
        std::string piece;
        while (body && body(piece))
            if (!sendAll(fd, piece)) return;  // the service closed: it has answered
    });
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        out.answer.append(buffer, static_cast<size_t>(n));
    }
    ::shutdown(fd, SHUT_RDWR);
    sender.join();
    ::close(fd);
    if (out.answer.rfind("HTTP/1.1 ", 0) == 0) out.status = std::atoi(out.answer.c_str() + 9);
    return out;
}

std::string head(const std::string& method, const std::string& path, const std::vector<std::string>& headers) {
    std::string text = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const auto& h : headers) text += h + "\r\n";
    return text + "\r\n";
}

std::string bodyOf(const Exchange& e) {
    const size_t at = e.answer.find("\r\n\r\n");
    return at == std::string::npos ? "" : e.answer.substr(at + 4);
}

// The lines a server's log is given, from whichever thread.
struct Lines {
    std::function<void(const std::string&)> log() {
        return [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        };
    }
    size_t count(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
    std::string all() {
        std::lock_guard<std::mutex> lock(mutex);
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

// A login form padded to `size` bytes with a field the service ignores.
std::string paddedLogin(size_t size) {
    std::string form = "username=13800000000&password=abc12345&pad=";
    return form + std::string(size - form.size(), 'x');
}

}  // namespace

TEST(DemoServiceLimits, ARequestBodyPastOneMegabyteIs413AndNeverHeld) {
    DemoService::Options o;
    o.log = [](const std::string&) {};
    DemoService service(o);
    ASSERT_TRUE(service.start());
    const int port = service.port();
    const std::string form = "Content-Type: application/x-www-form-urlencoded";
    // 64 MB of blanks in 64 KB of gzip, made before the heap is watched.
    const std::string bomb = KeptAliveServer::gzip(std::string(64u << 20, ' '));
    ASSERT_LT(bomb.size(), 256u * 1024);

    struct Row {
        const char* name;
        std::string head;
        Pieces body;
    };
    std::vector<Row> rows = {
        {"a declared 1 GB, refused before its body", head("POST", "/rest/login", {form, "Content-Length: 1073741824"}), nullptr},
        {"a declared length one byte past", head("POST", "/rest/login", {form, "Content-Length: " + std::to_string(kLimit + 1)}),
         repeated(kLimit + 1, false)},
        {"64 MB in chunks", head("POST", "/rest/login", {form, "Transfer-Encoding: chunked"}), repeated(64u << 20, true)},
        {"64 KB of gzip unpacking to 64 MB", head("POST", "/rest/login", {form, "Content-Encoding: gzip", "Content-Length: " + std::to_string(bomb.size())}),
         whole(bomb)},
        {"the same gzip in chunks", head("POST", "/rest/login", {form, "Content-Encoding: gzip", "Transfer-Encoding: chunked"}),
         chunkedWhole(bomb)},
        {"a multipart upload of 2 MB", head("POST", "/rest/upHeadImg", {"Content-Type: multipart/form-data; boundary=XyZ", "Transfer-Encoding: chunked"}),
         chunkedWhole("--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\n\r\n" + std::string(2u << 20, 'p') +
                      "\r\n--XyZ--\r\n")},
        {"a GET with a chunked body", head("GET", "/rest/index", {"Transfer-Encoding: chunked"}), repeated(8u << 20, true)},
        {"a GET with a gzip body", head("GET", "/rest/index", {"Content-Encoding: gzip", "Content-Length: " + std::to_string(bomb.size())}),
         whole(bomb)},
    };
    HeapPeak heap;
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Exchange e = exchange(port, row.head, row.body);
        EXPECT_EQ(e.status, 413) << e.answer.substr(0, 300);
        EXPECT_EQ(Value::parse(bodyOf(e))["rcd"].stringValue(), "E413") << e.answer.substr(0, 300);
    }
    const size_t growth = heap.growth();
    EXPECT_LT(growth, 8u << 20) << "the service held " << growth / 1024 << " KB of refused bodies";

    // Within the limit, as sent and as unpacked, a body is read as ever.
    struct Fits {
        const char* name;
        std::string head;
        Pieces body;
    };
    const std::string atLimit = paddedLogin(kLimit);
    const std::string packed = KeptAliveServer::gzip(paddedLogin(kLimit));
    const std::vector<Fits> fits = {
        {"a form of exactly 1 MB", head("POST", "/rest/login", {form, "Content-Length: " + std::to_string(kLimit)}), whole(atLimit)},
        {"the same in chunks", head("POST", "/rest/login", {form, "Transfer-Encoding: chunked"}), chunkedWhole(atLimit)},
        {"the same gzip'd", head("POST", "/rest/login", {form, "Content-Encoding: gzip", "Content-Length: " + std::to_string(packed.size())}),
         whole(packed)},
    };
    for (const auto& row : fits) {
        SCOPED_TRACE(row.name);
        const Exchange e = exchange(port, row.head, row.body);
        EXPECT_EQ(e.status, 200) << e.answer.substr(0, 300);
        EXPECT_EQ(Value::parse(bodyOf(e))["rcd"].stringValue(), "R0001") << e.answer.substr(0, 300);
    }
    service.stop();
}

// A request's head is bounded in its lines and its bytes: past either the answer is
// 431 and the connection ends, and the service never holds an endless head. A
// verbose service names each refusal as it names the requests it answers.
TEST(DemoServiceLimits, ARequestHeadPastItsLimitsIs431AndNeverHeld) {
    DemoService::Options o;
    Lines log;
    o.log = log.log();
    o.verbose = true;
    DemoService service(o);
    ASSERT_TRUE(service.start());
    const auto lines = [](size_t count, size_t length) {
        std::vector<std::string> out;
        for (size_t i = 0; i < count; ++i) out.push_back("X-Pad-" + std::to_string(i) + ": " + std::string(length, 'x'));
        return out;
    };
    struct Row {
        const char* name;
        std::string head;
        int status;
    };
    // head() adds two header lines of its own (Host, Connection).
    const size_t own = 2;
    const std::vector<Row> rows = {
        {"as many header lines as allowed", head("GET", "/rest/index", lines(KeptAliveServer::kMaxHeaderLines - own, 10)), 200},
        {"one header line more", head("GET", "/rest/index", lines(KeptAliveServer::kMaxHeaderLines - own + 1, 10)), 431},
        {"lines of 8 KB up to 64 KB in all", head("GET", "/rest/index", lines(7, 8000)), 200},
        {"lines of 8 KB past 64 KB in all", head("GET", "/rest/index", lines(9, 8000)), 431},
        {"endless lines of 8 KB (32 MB)", head("GET", "/rest/index", lines(4096, 8000)), 431},
    };
    HeapPeak heap;  // from here on, what grows is the service's
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Exchange e = exchange(service.port(), row.head, nullptr);
        EXPECT_EQ(e.status, row.status) << e.answer.substr(0, 300);
        const std::string rcd = Value::parse(bodyOf(e))["rcd"].stringValue();
        EXPECT_EQ(rcd, row.status == 200 ? "R0001" : "E431") << e.answer.substr(0, 300);
    }
    const size_t growth = heap.growth();
    EXPECT_LT(growth, 8u << 20) << "the service held " << growth / 1024 << " KB of heads";
    service.stop();
    EXPECT_EQ(log.count("GET /rest/index -> 431 (request head too large)"), 3u) << log.all();
    EXPECT_EQ(log.count("GET /rest/index -> 200"), 2u) << log.all();
}

namespace {

// A connection to 127.0.0.1:port that sends one request and reads its answer, and
// stays open for more until it goes.
struct Connection {
    int fd = -1;
    explicit Connection(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        timeval watchdog{30, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &watchdog, sizeof watchdog);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Connection() {
        if (fd >= 0) ::close(fd);
    }
    // The answer's status line, or "" when the connection ended first.
    std::string ask(const std::string& path) { return askOn(fd, path); }
    static std::string askOn(int fd, const std::string& path) {
        if (fd < 0 || !sendAll(fd, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) return "";
        std::string in;
        char buffer[4096];
        size_t end;
        while ((end = in.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return "";
            in.append(buffer, static_cast<size_t>(n));
        }
        const size_t at = in.find("Content-Length: ");
        const size_t length = at == std::string::npos ? 0 : std::stoul(in.substr(at + 16));
        while (in.size() < end + 4 + length) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return "";
            in.append(buffer, static_cast<size_t>(n));
        }
        return in.substr(0, in.find("\r\n"));
    }
};

// Whether a new connection is served once the threads of those that went are
// done (within a minute).
bool aNewConnectionIsServed(int port) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        Connection next(port);
        if (next.ask("/hello") == "HTTP/1.1 200 OK") return true;
    }
    return false;
}

}  // namespace

namespace {

// A server of "/hello" on a free loopback port, listening on its own thread,
// its refusals noted in `refusals`; `setUp` sets its times before it listens.
struct HelloServer {
    explicit HelloServer(size_t limit, const std::function<void(KeptAliveServer&)>& setUp = {}) : server(limit) {
        if (setUp) setUp(server);
        server.setRefusalLog(refusals.log());
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        port = server.bind_to_any_port("127.0.0.1");
        if (port > 0) listening = std::thread([this] { server.listen_after_bind(); });
    }
    ~HelloServer() {
        server.shutDown();
        if (listening.joinable()) listening.join();
    }
    KeptAliveServer server;
    Lines refusals;
    int port = 0;
    std::thread listening;
};

}  // namespace

// Connections are served a bounded number at a time: one past it is refused at once
// (503), the server goes on serving the others, and takes new ones as others end.
TEST(DemoServiceLimits, ConnectionsPastTheLimitAreRefusedAndTheServerGoesOn) {
    constexpr size_t kLimit = 3;
    HelloServer hello(kLimit);
    const int port = hello.port;
    Lines& refusals = hello.refusals;
    ASSERT_GT(port, 0);

    std::vector<std::unique_ptr<Connection>> kept;
    for (size_t i = 0; i < kLimit; ++i) {
        kept.push_back(std::make_unique<Connection>(port));
        EXPECT_EQ(kept.back()->ask("/hello"), "HTTP/1.1 200 OK") << i;
    }
    for (int i = 0; i < 3; ++i) {
        Connection refused(port);
        EXPECT_EQ(refused.ask("/hello"), "HTTP/1.1 503 Service Unavailable");
    }
    EXPECT_EQ(refusals.count("a connection -> 503 (too many connections)"), 3u) << refusals.all();
    for (auto& connection : kept) EXPECT_EQ(connection->ask("/hello"), "HTTP/1.1 200 OK") << "kept ones are still served";

    // One ends: a new connection is taken once its thread is done.
    kept.pop_back();
    EXPECT_TRUE(aNewConnectionIsServed(port));
}

namespace {

// A client that sends a request's line and then its head a byte at a time, one
// every `every`, reading meanwhile, until the server closes the connection or
// `giveUp` has passed.
struct Trickle {
    bool closedByServer = false;
    std::string answer;
    std::chrono::steady_clock::duration held{};
};

Trickle trickle(int port, std::chrono::milliseconds every, std::chrono::seconds giveUp) {
    Trickle out;
    // From before the connection: the server counts the head's time from its
    // accept, which may come before this thread runs again.
    const auto start = std::chrono::steady_clock::now();
    Connection c(port);
    if (c.fd < 0 || !sendAll(c.fd, "GET /hello HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ")) return out;
    while (std::chrono::steady_clock::now() - start < giveUp) {
        pollfd p{c.fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(every.count())) > 0) {
            char buffer[4096];
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                out.closedByServer = true;
                break;
            }
            out.answer.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (::send(c.fd, "x", 1, MSG_NOSIGNAL) != 1) {
            out.closedByServer = true;
            break;
        }
    }
    out.held = std::chrono::steady_clock::now() - start;
    return out;
}

}  // namespace

// A request's head has a time as a whole, not only per read: clients that send
// their heads a byte at a time, each byte well within the time of a read, never
// hold the connections past it (408, or the connection just ends), and others are
// served again; a kept connection's idle time between requests is not a head's.
TEST(DemoServiceLimits, AHeadSentSlowerThanItsTimeEndsItsConnection) {
    constexpr size_t kLimit = 3;
    const auto headTime = std::chrono::milliseconds(300);
    HelloServer hello(kLimit, [&](KeptAliveServer& server) {
        server.set_read_timeout(5, 0);
        server.setHeadTimeout(headTime);
    });
    const int port = hello.port;
    Lines& refusals = hello.refusals;
    ASSERT_GT(port, 0);

    // A kept connection asks, and asks again after the trickling below: it idles longer than a head's time.
    Connection kept(port);
    EXPECT_EQ(kept.ask("/hello"), "HTTP/1.1 200 OK");

    // Every other connection the server has trickles its head.
    std::vector<std::thread> clients;
    std::vector<Trickle> trickles(kLimit - 1);
    for (auto& t : trickles)
        clients.emplace_back([&t, port] { t = trickle(port, std::chrono::milliseconds(50), std::chrono::seconds(60)); });
    for (auto& c : clients) c.join();
    size_t told = 0;
    for (const Trickle& t : trickles) {
        EXPECT_TRUE(t.closedByServer) << "held for " << std::chrono::duration_cast<std::chrono::milliseconds>(t.held).count() << " ms";
        EXPECT_GE(t.held, headTime) << "ended before its time";
        EXPECT_TRUE(t.answer.empty() || t.answer.rfind("HTTP/1.1 408 Request Timeout\r\n", 0) == 0) << t.answer;
        told += !t.answer.empty();
    }
    // Each 408 named by its request's line, as it came (its head never ended).
    EXPECT_EQ(refusals.count("GET /hello -> 408 (request head not complete in time)"), told) << refusals.all();
    EXPECT_EQ(kept.ask("/hello"), "HTTP/1.1 200 OK") << "the idle kept connection was cut";

    // Their connections are free again: a new one is served once their threads are done.
    EXPECT_TRUE(aNewConnectionIsServed(port));
}

// A connection owes its first head from its accept, not from its first byte:
// connections that send nothing at all, as many as the server serves, are closed
// a head's time after they came (without a word: they asked nothing), long before
// the keep-alive time, and the server serves others again. One that sends its
// request within that time is served as always.
TEST(DemoServiceLimits, ConnectionsThatSendNothingAreClosedAHeadsTimeAfterTheirAccept) {
    constexpr size_t kLimit = 3;
    const auto headTime = std::chrono::milliseconds(300);
    const auto giveUp = std::chrono::seconds(10);  // the keep-alive time, 60 s here, is what it would take otherwise
    HelloServer hello(kLimit, [&](KeptAliveServer& server) {
        server.set_keep_alive_timeout(60);
        server.setHeadTimeout(headTime);
    });
    const int port = hello.port;
    Lines& refusals = hello.refusals;
    ASSERT_GT(port, 0);

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<Connection>> silent;
    for (size_t i = 0; i < kLimit; ++i) {
        silent.push_back(std::make_unique<Connection>(port));
        EXPECT_GE(silent.back()->fd, 0);
    }
    for (size_t i = 0; i < silent.size(); ++i) {
        SCOPED_TRACE(i);
        pollfd p{silent[i]->fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - (std::chrono::steady_clock::now() - start));
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count()))) <= 0) {
            ADD_FAILURE() << "still held after " << giveUp.count() << " s";
            continue;
        }
        char buffer[256];
        EXPECT_LE(::recv(silent[i]->fd, buffer, sizeof buffer, 0), 0) << "closed without an answer";
        EXPECT_GE(std::chrono::steady_clock::now() - start, headTime) << "closed before its time";
    }
    EXPECT_EQ(refusals.count("a connection closed (no request a head's time after it came)"), kLimit) << refusals.all();
    // Their places are free again once their threads are done; and a prompt one
    // is served at its first try, however short the head's time. (Asked before
    // the silent ones, its place would be free only once its thread saw the
    // close: the last silent one could find every place taken.)
    EXPECT_TRUE(aNewConnectionIsServed(port));
    {
        Connection prompt(port);
        EXPECT_EQ(prompt.ask("/hello"), "HTTP/1.1 200 OK");
    }
}

// The first head is due a head's time after the connection's accept, not after
// its first byte: a client that waits before it starts its head has only what is
// left of that time, and its head is late (408) when it is up.
TEST(DemoServiceLimits, AConnectionsFirstHeadIsDueAHeadsTimeAfterItsAccept) {
    // Wide apart, so that a loaded machine's delays cannot make one look like the other.
    const auto headTime = std::chrono::milliseconds(2000);
    HelloServer hello(1, [&](KeptAliveServer& server) {
        server.set_read_timeout(5, 0);
        server.setHeadTimeout(headTime);
    });
    const int port = hello.port;
    Lines& refusals = hello.refusals;
    ASSERT_GT(port, 0);

    Connection late(port);
    ASSERT_GE(late.fd, 0);
    // Taken: the server has its only place for it, so a second connection is
    // refused, and the first one's time runs from before this.
    {
        Connection probe(port);
        EXPECT_EQ(probe.ask("/hello"), "HTTP/1.1 503 Service Unavailable");
    }
    // Most of the head's time goes by before the head's first bytes...
    pollfd p{late.fd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 1500), 0) << "nothing is told before the head's time is up";
    ASSERT_TRUE(sendAll(late.fd, "GET /hello HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    const auto firstBytes = std::chrono::steady_clock::now();
    // ...and the head, not whole, is late once its time from the accept is up.
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(late.fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
    const auto closed = std::chrono::steady_clock::now();
    EXPECT_EQ(answer.rfind("HTTP/1.1 408 Request Timeout\r\n", 0), 0u) << answer;
    EXPECT_LT(closed - firstBytes, headTime) << "the head had a head's time from its first bytes";
    EXPECT_EQ(refusals.count("GET /hello -> 408 (request head not complete in time)"), 1u) << refusals.all();
}

// The listen backlog holds as many connections as the server serves: a burst of
// new connections waits in it, none for the system to retry it a second later.
// (Nothing accepts until the burst is in: a backlog shorter than the burst would
// leave the rest unconnected however long they wait.)
TEST(DemoServiceLimits, ABurstOfConnectionsWaitsInTheBacklog) {
    constexpr int kBurst = 40;
    KeptAliveServer server;
    ASSERT_GE(KeptAliveServer::kDefaultMaxConnections, static_cast<size_t>(kBurst));
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);

    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    std::vector<int> burst;
    for (int i = 0; i < kBurst; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ASSERT_TRUE(rc == 0 || errno == EINPROGRESS) << std::strerror(errno);
        burst.push_back(fd);
    }
    // Connected: writable with no error. Bounded: on loopback it takes no time.
    std::vector<bool> connected(burst.size(), false);
    int count = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (count < kBurst && std::chrono::steady_clock::now() < deadline) {
        for (size_t i = 0; i < burst.size(); ++i) {
            if (connected[i]) continue;
            pollfd p{burst[i], POLLOUT, 0};
            if (::poll(&p, 1, 0) <= 0) continue;
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(burst[i], SOL_SOCKET, SO_ERROR, &error, &length);
            if (error == 0) {
                connected[i] = true;
                ++count;
            }
        }
        if (count < kBurst) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(count, kBurst) << "connections the backlog had no room for";

    // Then each is served.
    std::thread listening([&] { server.listen_after_bind(); });
    for (size_t i = 0; i < burst.size(); ++i) {
        if (!connected[i]) continue;
        ::fcntl(burst[i], F_SETFL, 0);
        timeval watchdog{30, 0};
        ::setsockopt(burst[i], SOL_SOCKET, SO_RCVTIMEO, &watchdog, sizeof watchdog);
        EXPECT_EQ(Connection::askOn(burst[i], "/hello"), "HTTP/1.1 200 OK") << i;
    }
    for (int fd : burst) ::close(fd);
    server.shutDown();
    listening.join();
}
