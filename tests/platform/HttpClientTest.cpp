/*
 * Tests the shared HTTP client against a cpp-httplib server on loopback, started once for the
 * whole suite on its own thread. LocalServer records every request it receives under its mutex,
 * and can hold some answers until released or until ten seconds pass. Each test begins with a
 * reset run loop on virtual time, an empty record of sent requests in the client and an empty
 * record in the server. Requests go through http_test::fetch, which runs the loop until idle and
 * expects exactly one completion. Teardown cancels what is left, releases held handlers, drains
 * the loop and restores the 60 s default timeout.
 */
#include "http/HttpClient.h"
#include "HttpClientSupport.h"
#include "foundation/RunLoop.h"
#include "foundation/Url.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// A loopback server on its own thread with the few answers these tests need.
// What it received is kept under a lock: handlers run on the server's threads.
class LocalServer {
public:
    // One request as the server received it. `query` is the part of the target after '?', `kind`
    // is the "kind" parameter (empty when absent), and `files` holds the multipart parts.
    struct Seen {
        std::string method, path, query, body, contentType, session;
        httplib::MultipartFormDataMap files;
        std::string kind;
    };

    LocalServer() {
        server_.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // Mixed case with a charset parameter, so the client must strip the parameter and
            // lower the case to report "text/plain".
            res.set_content("hello 世界", "Text/Plain; Charset=UTF-8");
        });
        server_.Get("/session", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // Echoes X-Session, which comes back empty when the request has none; the reuse test
            // relies on this to see that a header was not carried over.
            res.set_content(req.get_header_value("X-Session"), "application/json");
        });
        server_.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // The route matches digits only, so "/status/500" answers 500 with a JSON body.
            res.status = std::stoi(req.matches[1]);
            res.set_content("{\"error\":true}", "application/json");
        });
        // Answers with the Content-Type given in "t" as it stands.
        server_.Get("/type", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.body = "x";
            // Without "t" the handler sets no Content-Type of its own.
            if (req.has_param("t")) res.set_header("Content-Type", req.get_param_value("t"));
        });
        server_.Get("/redirect", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // cpp-httplib answers this with status 302, which the tests expect to be reported and
            // not followed.
            res.set_redirect("/hello");
        });
        // Redirects to the address given in "to", as it stands.
        server_.Get("/redirect-to", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_redirect(req.get_param_value("to"));
        });
        server_.Get("/big", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content(bigBody(), "application/octet-stream");
        });
        server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("ok", "text/plain");
        });
        server_.Put("/form", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("put", "text/plain");
        });
        server_.Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("{\"result\":\"0\"}", "application/json;charset=utf-8");
        });
        // Never answers on its own: released when the test ends.
        server_.Get("/silent", [this](const httplib::Request& req, httplib::Response& res) {
            // The generation is taken on entry, so only a release made after the request arrived
            // ends the wait; the ten-second bound keeps a server thread from being held forever.
            record(req);
            std::unique_lock lock(mutex_);
            int generation = generation_;
            released_.wait_for(lock, std::chrono::seconds(10), [&] { return generation_ != generation; });
            res.set_content("late", "text/plain");
        });
        // Half of its declared body, then nothing until released; then it gives up.
        server_.Get("/partial", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // The declared length is 2 * kPartSize, but only the first kPartSize bytes are ever
            // written; a later call waits for a release and returns false, which ends the answer
            // short.
            res.set_content_provider(2 * kPartSize, "text/plain", [this](size_t offset, size_t, httplib::DataSink& sink) {
                std::unique_lock lock(mutex_);
                if (offset == 0) {
                    // The lock is dropped while writing, so a slow write does not block record()
                    // or the other handlers.
                    lock.unlock();
                    const std::string part(kPartSize, 'p');
                    if (!sink.write(part.data(), part.size())) return false;
                    lock.lock();
                    // Marks the part as sent and wakes "/afterPart", which waits for this flag.
                    partSent_ = true;
                    released_.notify_all();
                    return true;
                }
                // A call with a non-zero offset (here 1000) has nothing more to send.
                int generation = generation_;
                released_.wait_for(lock, std::chrono::seconds(10), [&] { return generation_ != generation; });
                return false;
            });
        });
        // Answers once the part of "/partial" is on its way.
        server_.Get("/afterPart", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::unique_lock lock(mutex_);
            // Answers only once the part of "/partial" was written; with no-delay on, those bytes
            // already sit in the client's socket.
            released_.wait_for(lock, std::chrono::seconds(10), [&] { return partSent_; });
            res.set_content("after", "text/plain");
        });
        // Every write goes out at once (what "/partial" sends is in the client's socket
        // before "/afterPart" answers).
        server_.set_tcp_nodelay(true);
        // The client keeps connections open; a short keep-alive lets stop() return quickly.
        server_.set_keep_alive_timeout(1);
        // Binding before the thread starts gives the port at once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The socket already listens after bind: early connections wait in its backlog.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~LocalServer() {
        // Held handlers are released first, so stop() and join() are not kept waiting on them.
        releaseSilent();
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<Seen> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    void clear() {
        std::lock_guard lock(mutex_);
        seen_.clear();
        // Reset so the next "/afterPart" waits for a new part instead of answering at once.
        partSent_ = false;
    }

    void releaseSilent() {
        {
            std::lock_guard lock(mutex_);
            // A counter, not a flag: each release ends only the waits begun before it, and later
            // handlers wait again.
            ++generation_;
        }
        released_.notify_all();
    }

    static constexpr size_t kPartSize = 1000;

    static const std::string& bigBody() {
        static const std::string body = [] {
            std::string data(5 * 1024 * 1024, '\0');
            // Each byte is (i * 31) % 251, so NUL and most byte values occur and a shifted body
            // differs; for i = 9 the byte is 279 % 251 = 28.
            for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 31) % 251);
            return data;
        }();
        return body;
    }

private:
    void record(const httplib::Request& req) {
        // Filled in the field order of Seen; `query` starts empty and is taken from the target
        // below.
        Seen seen{req.method, req.path, {}, req.body, req.get_header_value("Content-Type"),
                  req.get_header_value("X-Session"), req.files, req.get_param_value("kind")};
        auto q = req.target.find('?');
        if (q != std::string::npos) seen.query = req.target.substr(q + 1);
        std::lock_guard lock(mutex_);
        seen_.push_back(std::move(seen));
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    int generation_ = 0;
    bool partSent_ = false;
    std::vector<Seen> seen_;
};

class HttpClientTest : public ::testing::Test {
protected:
    // One server for all tests; per-test state is cleared in SetUp instead of restarting it.
    static void SetUpTestSuite() { server = new LocalServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        loop.reset();
        loop.setVirtualTime(true);
        http.clearSent();
        server->clear();
    }
    void TearDown() override {
        http.cancelAll();
        server->releaseSilent();
        EXPECT_TRUE(loop.runUntilIdle());
        // TransportFailuresAreReportedAsSuch lowers the default; restoring 60 keeps its check of
        // the default true for whichever test runs next.
        HttpClient::setDefaultTimeout(60);
        loop.reset();
    }

    // Shared helper: it fails the test unless exactly one completion arrives.
    HttpResponse fetch(HttpRequest request) { return http_test::fetch(http, loop, std::move(request)); }

    HttpResponse get(const std::string& path) {
        HttpRequest request;
        request.url = server->url(path);
        return fetch(request);
    }

    static LocalServer* server;
    RunLoop& loop = RunLoop::main();
    HttpClient& http = HttpClient::shared();
};

LocalServer* HttpClientTest::server = nullptr;

TEST_F(HttpClientTest, GetDeliversStatusBareContentTypeAndBody) {
    HttpResponse r = get("/hello");
    EXPECT_TRUE(r.transportOk);
    EXPECT_EQ(r.errorCode, 0);
    EXPECT_EQ(r.status, 200);
    // From "Text/Plain; Charset=UTF-8" the client keeps the bare type in lower case.
    EXPECT_EQ(r.contentType, "text/plain");
    EXPECT_EQ(r.body, "hello 世界");
    EXPECT_EQ(r.url, server->url("/hello"));
    // Nothing stays counted as in flight once its answer was delivered.
    EXPECT_EQ(http.inFlight(), 0u);

    HttpRequest withHeader;
    withHeader.url = server->url("/session?a=1");
    withHeader.headers = {{"X-Session", "abc 123"}};
    r = fetch(withHeader);
    EXPECT_EQ(r.body, "abc 123");
    EXPECT_EQ(r.contentType, "application/json");

    // The client's record lists requests in send order; SetUp empties it.
    ASSERT_EQ(http.sent().size(), 2u);
    EXPECT_EQ(http.sent()[0].method, "GET");
    EXPECT_EQ(http.sent()[1].url, server->url("/session?a=1"));
    auto seen = server->seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].query, "a=1");
}

// The content type comes without its parameters, trimmed and in lower case.
TEST_F(HttpClientTest, ContentTypeIsBareTrimmedAndLowerCase) {
    struct Case { std::string query; std::string expected; };
    // The type is percent-encoded so it reaches the header as it stands: "%3B" is ';' and "%09" a
    // tab, and ";charset=utf-8" alone leaves an empty type.
    for (const auto& c : std::vector<Case>{{"?t=Text/HTML%3B%20charset%3DUTF-8", "text/html"},
                                           {"?t=APPLICATION/Json%20%09%3B%20q%3D1", "application/json"},
                                           {"?t=text/JavaScript", "text/javascript"},
                                           {"?t=%3Bcharset%3Dutf-8", ""},
                                           {"?t=Text/Plain%20%20", "text/plain"}}) {
        HttpResponse r = get("/type" + c.query);
        ASSERT_TRUE(r.transportOk) << c.query << ": " << r.error;
        EXPECT_EQ(r.contentType, c.expected) << c.query;
        EXPECT_EQ(r.body, "x") << c.query;
    }
}

TEST_F(HttpClientTest, ErrorStatusesAndRedirectsAreReportedAsTheyCame) {
    struct Case { std::string path; long status; };
    // "/nowhere" has no handler, so the server's own 404 comes back.
    for (const auto& c : std::vector<Case>{{"/status/500", 500}, {"/status/404", 404},
                                           {"/redirect", 302}, {"/nowhere", 404}}) {
        HttpResponse r = get(c.path);
        EXPECT_TRUE(r.transportOk) << c.path;
        EXPECT_EQ(r.status, c.status) << c.path;
    }
    // The redirect was not followed.
    for (const auto& seen : server->seen()) EXPECT_NE(seen.path, "/hello");
}

TEST_F(HttpClientTest, PostFormFieldsArriveDecodedAndInOrder) {
    // Values with '&', '=', '+', spaces, '%', Chinese text, an empty value and a key with '+'
    // check the encoding; the order must survive as well.
    const std::vector<std::pair<std::string, std::string>> form = {
        {"userName", "13800000000"}, {"password", "a&b=c+d e%"},  {"memo", "中文 备注"},
        {"zeta", ""},                {"a+b", "x/y?z#"},          {"alpha", "1"},
    };
    HttpRequest request;
    request.method = "POST";
    request.url = server->url("/form");
    request.form = form;
    HttpResponse r = fetch(request);
    ASSERT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.status, 200);

    auto seen = server->seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    std::vector<std::pair<std::string, std::string>> decoded;
    std::string body = seen[0].body;
    size_t start = 0;
    // Splits the body at '&' and each field at its first '=', decoding '+' as a space; after the
    // last field start passes the body's size and the loop ends.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string field = body.substr(start, end - start);
        size_t eq = field.find('=');
        ASSERT_NE(eq, std::string::npos) << field;
        decoded.emplace_back(httplib::detail::decode_url(field.substr(0, eq), true),
                             httplib::detail::decode_url(field.substr(eq + 1), true));
        start = end + 1;
    }
    EXPECT_EQ(decoded, form);

    ASSERT_EQ(http.sent().size(), 1u);
    EXPECT_EQ(http.sent()[0].method, "POST");
    EXPECT_EQ(http.sent()[0].form, form);
}

TEST_F(HttpClientTest, MultipartUploadCarriesThePartAndTheQuery) {
    // The explicit length keeps the NUL bytes inside the signature.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    bytes += std::string(300 * 1024, '\xff');  // large enough that curl would otherwise ask to continue
    HttpRequest request;
    request.method = "POST";
    request.url = server->url("/upload?kind=avatar");
    request.part = HttpPart{"file", "head.png", "image/png", bytes};
    HttpResponse r = fetch(request);
    ASSERT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.contentType, "application/json");

    auto seen = server->seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, "avatar");
    ASSERT_EQ(seen[0].files.count("file"), 1u);
    const auto& part = seen[0].files.find("file")->second;
    EXPECT_EQ(part.filename, "head.png");
    EXPECT_EQ(part.content_type, "image/png");
    EXPECT_EQ(part.content, bytes);
}

// Handles are reused from one request to the next: none carries its method, body,
// headers or timeout over to the next one.
TEST_F(HttpClientTest, ReusedHandlesCarryNothingOverFromTheLastRequest) {
    // Builds a request with only method, address and form set, so every other field is at its
    // default.
    const auto request = [&](const std::string& method, const std::string& path,
                             std::vector<std::pair<std::string, std::string>> form = {}) {
        HttpRequest r;
        r.method = method;
        r.url = server->url(path);
        r.form = std::move(form);
        return r;
    };
    HttpRequest withSession = request("GET", "/session");
    withSession.headers = {{"X-Session", "s-1"}};
    HttpRequest upload = request("POST", "/upload?kind=avatar");
    upload.part = HttpPart{"file", "a.png", "image/png", "png"};
    // Held by the server past its own 0.2 s limit, so it fails on that limit alone.
    HttpRequest slow = request("GET", "/silent");
    slow.timeoutSeconds = 0.2;
    const std::vector<HttpRequest> requests = {
        request("POST", "/form", {{"a", "1"}}), request("GET", "/hello"),  withSession,
        request("PUT", "/form", {{"b", "2"}}),  request("GET", "/session"), upload,
        request("POST", "/form", {{"c", "3"}}), slow,                       request("GET", "/hello"),
    };
    std::vector<HttpResponse> answers;
    for (const HttpRequest& r : requests) answers.push_back(fetch(r));

    const auto seen = server->seen();
    ASSERT_EQ(seen.size(), requests.size());
    // Index 5 is the multipart upload, whose body is the multipart encoding; its parts are checked
    // instead of its body.
    const std::vector<std::string> methods = {"POST", "GET", "GET", "PUT", "GET", "POST", "POST", "GET", "GET"};
    const std::vector<std::string> bodies = {"a=1", "", "", "b=2", "", "", "c=3", "", ""};
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].method, methods[i]);
        if (i != 5) {
            EXPECT_EQ(seen[i].body, bodies[i]);
        }
    }
    EXPECT_EQ(seen[5].files.count("file"), 1u);
    EXPECT_EQ(answers[2].body, "s-1");
    EXPECT_EQ(answers[4].body, "");  // the last request's header is gone
    EXPECT_EQ(answers[3].body, "put");
    EXPECT_FALSE(answers[7].transportOk);  // its own time limit
    ASSERT_TRUE(answers[8].transportOk) << answers[8].error;  // and none left for the next
    EXPECT_EQ(answers[8].body, "hello 世界");
}

TEST_F(HttpClientTest, LargeBinaryBodyArrivesWhole) {
    HttpResponse r = get("/big");
    ASSERT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.contentType, "application/octet-stream");
    EXPECT_EQ(r.body.size(), LocalServer::bigBody().size());
    // EXPECT_TRUE over the comparison keeps a failure from printing 5 MB of bytes.
    EXPECT_TRUE(r.body == LocalServer::bigBody());
}

TEST_F(HttpClientTest, TransportFailuresAreReportedAsSuch) {
    // A bound socket that does not listen: the connection is refused, and no one else can take the port.
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";
    HttpResponse r = fetch(refused);
    ::close(sock);
    EXPECT_FALSE(r.transportOk);
    EXPECT_EQ(r.errorCode, CURLE_COULDNT_CONNECT);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.status, 0);

    // A server that never answers: the request's own limit, then the client's default.
    HttpRequest silent;
    silent.url = server->url("/silent");
    silent.timeoutSeconds = 0.15;
    r = fetch(silent);
    EXPECT_FALSE(r.transportOk);
    EXPECT_EQ(r.errorCode, CURLE_OPERATION_TIMEDOUT);
    EXPECT_FALSE(r.error.empty());

    EXPECT_EQ(HttpClient::defaultTimeout(), 60.0);
    HttpClient::setDefaultTimeout(0.1);
    // A limit of 0 on the request falls back to the client's default, here 0.1 s.
    silent.timeoutSeconds = 0;
    r = fetch(silent);
    EXPECT_EQ(r.errorCode, CURLE_OPERATION_TIMEDOUT);

    HttpRequest badUrl;
    badUrl.url = "file:///etc/passwd";
    r = fetch(badUrl);
    EXPECT_FALSE(r.transportOk);
    EXPECT_TRUE(r.body.empty());
}

// Only web addresses are fetched: an address a service hands out that names a
// local file (or another protocol) is refused before anything is read or sent,
// and a redirect to one is reported as the redirect it is.
TEST_F(HttpClientTest, OnlyWebAddressesAreFetchedAlsoThroughARedirect) {
    namespace fs = std::filesystem;
    // The process id in the name keeps concurrent runs from sharing the file.
    const fs::path secret = fs::temp_directory_path() / ("lc-http-secret-" + std::to_string(::getpid()));
    std::ofstream(secret) << "the contents of a local file";
    // Upper-case scheme and the "localhost" host form must be refused too, as must other
    // protocols.
    for (const std::string& url : {"file://" + secret.string(), "FILE://" + secret.string(), "file://localhost" + secret.string(),
                                   std::string("ftp://127.0.0.1:1/x"), std::string("dict://127.0.0.1:1/x")}) {
        SCOPED_TRACE(url);
        HttpRequest request;
        request.url = url;
        const HttpResponse r = fetch(request);
        EXPECT_FALSE(r.transportOk);
        EXPECT_EQ(r.errorCode, CURLE_UNSUPPORTED_PROTOCOL) << r.error;
        // Refused before anything went out.
        EXPECT_TRUE(r.neverSent());
        EXPECT_TRUE(r.body.empty());
    }
    for (const std::string& to : {"file://" + secret.string(), std::string("ftp://127.0.0.1:1/x"), std::string("/hello")}) {
        SCOPED_TRACE(to);
        // Encoded so the whole address arrives as the one value of "to".
        HttpResponse r = get("/redirect-to?to=" + Url::encodeQueryValue(to));
        EXPECT_TRUE(r.transportOk) << r.error;
        EXPECT_EQ(r.status, 302);
        // The redirect's own answer came back, never the file's contents.
        EXPECT_EQ(r.body.find("local file"), std::string::npos);
    }
    for (const auto& seen : server->seen()) EXPECT_NE(seen.path, "/hello") << "a redirect was followed";
    fs::remove(secret);
}

TEST_F(HttpClientTest, TheRecordOfSentRequestsKeepsOnlyTheLatest) {
    // A long session must not keep every address it ever asked for.
    const size_t total = 2 * HttpClient::kSentKept + 5;
    size_t answered = 0;
    for (size_t i = 0; i < total; ++i) {
        HttpRequest r;
        // Refused at once, so every completion arrives on the next turns without a server.
        r.url = "file:///nowhere/" + std::to_string(i);  // refused at once, no network
        http.send(r, [&](const HttpResponse&) { ++answered; });
    }
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(answered, total);
    const auto& sent = http.sent();
    ASSERT_GE(sent.size(), HttpClient::kSentKept);
    ASSERT_LE(sent.size(), 2 * HttpClient::kSentKept);
    // Whatever length the record has, it holds the latest requests in the order sent.
    for (size_t i = 0; i < sent.size(); ++i)
        ASSERT_EQ(sent[i].url, "file:///nowhere/" + std::to_string(total - sent.size() + i));
}

TEST_F(HttpClientTest, CancelDeliversOneCancelledCompletionOnTheNextTurn) {
    HttpRequest silent;
    silent.url = server->url("/silent");
    std::vector<HttpResponse> got;
    auto id = http.send(silent, [&](const HttpResponse& r) { got.push_back(r); });
    EXPECT_EQ(http.inFlight(), 1u);
    // One short turn gives the request time to reach the server before it is cancelled.
    loop.runOnce(0.05);  // let the request reach the server
    http.cancel(id);
    EXPECT_TRUE(got.empty());  // not from inside cancel()
    EXPECT_EQ(http.inFlight(), 0u);
    http.cancel(id);           // twice: still one completion
    EXPECT_TRUE(loop.runUntilIdle());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].transportOk);
    EXPECT_EQ(got[0].errorCode, HttpResponse::kCancelled);
    EXPECT_EQ(got[0].url, silent.url);

    // Cancelling an answer already delivered changes nothing.
    int calls = 0;
    HttpRequest hello;
    hello.url = server->url("/hello");
    id = http.send(hello, [&](const HttpResponse& r) { ++calls; EXPECT_TRUE(r.transportOk); });
    EXPECT_TRUE(loop.runUntilIdle());
    http.cancel(id);
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(calls, 1);
}

// A request cancelled with part of its body read leaves none of it to the next
// request on its handle.
TEST_F(HttpClientTest, CancelledHalfwayTheHandleKeepsNothingOfItsBody) {
    HttpRequest partial;
    partial.url = server->url("/partial");
    HttpRequest after;
    after.url = server->url("/afterPart");
    int cancelled = 0;
    // Counts only completions that report cancellation.
    auto id = http.send(partial, [&](const HttpResponse& r) { cancelled += r.errorCode == HttpResponse::kCancelled; });
    std::optional<HttpResponse> first;
    http.send(after, [&](const HttpResponse& r) { first = r; });
    // "/afterPart" answers only after the part was written, so once its answer is in, the part has
    // reached the client.
    ASSERT_TRUE(loop.runUntil([&] { return first.has_value(); }));  // by now the part has been read
    ASSERT_TRUE(first->transportOk) << first->error;
    EXPECT_EQ(first->body, "after");
    // "/partial" is still waiting on the half of its body that never comes.
    EXPECT_EQ(http.inFlight(), 1u);
    http.cancel(id);
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(cancelled, 1);

    // Both handles are idle now; the cancelled one is taken first.
    for (int i = 0; i < 2; ++i) {
        HttpResponse r = get("/hello");
        ASSERT_TRUE(r.transportOk) << r.error;
        EXPECT_EQ(r.body, "hello 世界");
    }
}

TEST_F(HttpClientTest, CompletionMaySendAnotherRequestAndCancelOthers) {
    HttpRequest silent;
    silent.url = server->url("/silent");
    HttpRequest hello;
    hello.url = server->url("/hello");

    std::vector<std::string> events;
    auto silentId = http.send(silent, [&](const HttpResponse& r) {
        events.push_back(r.errorCode == HttpResponse::kCancelled ? "silent cancelled" : "silent answered");
    });
    // From inside its own completion this cancels the held request and sends another; the
    // cancelled completion is delivered before the new request's answer.
    http.send(hello, [&](const HttpResponse& r) {
        events.push_back("hello " + std::to_string(r.status));
        http.cancel(silentId);
        HttpRequest next;
        next.url = server->url("/status/500");
        http.send(next, [&](const HttpResponse& second) {
            events.push_back("second " + std::to_string(second.status));
        });
    });
    EXPECT_TRUE(loop.runUntilIdle());
    const std::vector<std::string> expected = {"hello 200", "silent cancelled", "second 500"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(http.inFlight(), 0u);
    // The request sent from the completion is recorded as well.
    EXPECT_EQ(http.sent().size(), 3u);
}


}  // namespace
