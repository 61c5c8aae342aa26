/*
 * Exercises FakeService, a local HTTP service that tests start on a port of its own. It answers
 * requests from stubs keyed by method and path (exact, prefix, sequence, handler, held until
 * released, optionally compressed) and keeps a journal of each request it saw, with the raw
 * target, the decoded query and form fields, headers and multipart parts. The tests drive it over
 * real HTTP with a small blocking libcurl client: open() makes a handle, and get() and post() hand
 * it to perform(), which collects the reply and frees the handle. Requests that match no stub get
 * a 404 and are listed apart.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "FakeService.h"

namespace {

// A blocking libcurl client, so these tests depend on nothing but the service.
struct Reply {
    // Stays 0 when no HTTP response arrived at all, for example when the connection was cut.
    long status = 0;
    std::string contentType;
    std::string body;
    // Curl's result for the transfer, which lets a caller tell a completed exchange from a cut
    // one.
    CURLcode code = CURLE_OK;
};

// Curl's write callback: appends each chunk to the string and reports all bytes as taken, since
// any other count makes curl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Takes ownership of the handle and always frees it, so the caller must not use the handle
// afterwards; any header list the caller set must stay valid until this returns.
Reply perform(CURL* curl) {
    Reply r;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    // Bypasses proxies for every host, so proxy settings in the environment cannot reroute
    // requests meant for the local service.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    r.code = curl_easy_perform(curl);
    // Read even after a failed transfer, in which case the status stays at 0.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    // Curl returns no type when the reply carried no Content-Type header.
    if (type) r.contentType = type;
    curl_easy_cleanup(curl);
    return r;
}

CURL* open(const std::string& url) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Send the target exactly as written: no path squashing.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    return curl;
}

Reply get(const std::string& url) { return perform(open(url)); }

Reply post(const std::string& url, const std::string& body,
           const std::string& contentType = "application/x-www-form-urlencoded") {
    CURL* curl = open(url);
    // The size is set before the copy, so curl copies exactly that many bytes and the body need
    // not end in a zero byte.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_slist* headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    Reply r = perform(curl);
    // Freed only after the transfer, because curl reads the list while sending.
    curl_slist_free_all(headers);
    return r;
}

class FakeServiceTest : public ::testing::Test {
protected:
    void SetUp() override { service.start(); }
    // baseUrl() ends without a slash, so each target must begin with '/'.
    std::string url(const std::string& target) const { return service.baseUrl() + target; }
    FakeService service;
};

TEST_F(FakeServiceTest, AnswersStubsByMethodAndPathAndTheLastStubWins) {
    // A plain stub answers 200 with application/json; stubRaw sets its own status, type and body.
    service.stub("GET", "/userCenter", R"({"rcd":"R0001"})");
    service.stubRaw("POST", "/userCenter", 500, "text/html", "<h1>oops</h1>");
    service.stubRaw("GET", "/banner", 200, "text/plain", "first");
    service.stubRaw("GET", "/banner", 200, "text/plain", "second");

    // The query string plays no part in matching a stub.
    Reply r = get(url("/userCenter?token=abc"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.contentType, "application/json");
    EXPECT_EQ(r.body, R"({"rcd":"R0001"})");

    r = post(url("/userCenter"), "a=1");
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.contentType, "text/html");
    EXPECT_EQ(r.body, "<h1>oops</h1>");

    EXPECT_EQ(get(url("/banner")).body, "second");
    EXPECT_TRUE(service.unmatched().empty());
    // count() goes by path across all methods (one GET and one POST here), while requests() also
    // filters by method.
    EXPECT_EQ(service.count("/userCenter"), 2u);
    EXPECT_EQ(service.requests("GET", "/userCenter").size(), 1u);
}

TEST_F(FakeServiceTest, PrefixStubsAnswerWhatNoExactStubDoes) {
    // A prefix stub matches any path that starts with the prefix, trailing slash included.
    service.stubPrefix("GET", "/borrow/", R"({"id":"any"})");
    service.stub("GET", "/borrow/7", R"({"id":"7"})");
    // The "*" method matches any method, and the handler builds the answer from the request it is
    // given.
    service.stubPrefixHandler("*", "/files/", [](const FakeService::Request& req) {
        return FakeService::json("{\"path\":\"" + req.path + "\",\"method\":\"" + req.method + "\"}");
    });

    EXPECT_EQ(get(url("/borrow/12")).body, R"({"id":"any"})");
    // The exact stub wins over the prefix stub for the same path.
    EXPECT_EQ(get(url("/borrow/7")).body, R"({"id":"7"})");
    // The path the handler sees is percent-decoded.
    EXPECT_EQ(post(url("/files/a%20b"), "").body, R"({"path":"/files/a b","method":"POST"})");
    // "/borrowed" does not start with "/borrow/", so nothing matches it.
    EXPECT_EQ(get(url("/borrowed")).status, 404);
}

TEST_F(FakeServiceTest, SequenceAnswersInTurnAndRepeatsTheLast) {
    // Answers in the order given; once the list runs out, the last answer is repeated, as the loop
    // below checks twice.
    service.stubSequence("GET", "/list", {FakeService::json(R"({"page":1})"), FakeService::json(R"({"page":2})"),
                                          FakeService::json(R"({"rcd":"E"})", 502)});
    EXPECT_EQ(get(url("/list")).body, R"({"page":1})");
    EXPECT_EQ(get(url("/list")).body, R"({"page":2})");
    for (int i = 0; i < 2; ++i) {
        Reply r = get(url("/list"));
        EXPECT_EQ(r.status, 502);
        EXPECT_EQ(r.body, R"({"rcd":"E"})");
    }
}

TEST_F(FakeServiceTest, HandlerSeesTheRequestAndMayReadTheJournal) {
    service.stubHandler("POST", "/login", [this](const FakeService::Request& req) {
        FakeService::Answer a;
        // The count is already 1 while the handler runs, so a request enters the journal before
        // its handler is called. A missing field would give "?".
        a.body = "{\"mobile\":\"" + req.formField("mobile").value_or("?") + "\",\"seen\":" +
                 std::to_string(service.count("/login")) + "}";
        a.headers = {{"X-Trace", "t1"}};
        return a;
    });
    Reply r = post(url("/login"), "mobile=138&loginPwd=x");
    EXPECT_EQ(r.body, R"({"mobile":"138","seen":1})");
}

TEST_F(FakeServiceTest, UnmatchedRequestsGet404AndAreKept) {
    Reply r = get(url("/nothing/here?x=1"));
    EXPECT_EQ(r.status, 404);
    // The body every unmatched request gets.
    EXPECT_EQ(r.body, R"({"error":"no stub"})");
    service.stub("GET", "/here", "{}");
    // A stub for the path under another method leaves the request unmatched.
    post(url("/here"), "");  // right path, wrong method
    auto missed = service.unmatched();
    ASSERT_EQ(missed.size(), 2u);
    // The journal keeps the whole raw target, query included.
    EXPECT_EQ(missed[0].target, "/nothing/here?x=1");
    EXPECT_EQ(missed[1].method, "POST");
    // Empties the matched journal and the unmatched list alike.
    service.clearRequests();
    EXPECT_TRUE(service.unmatched().empty());
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(FakeServiceTest, KeepsTheRawTargetAndQueryFieldsInOrder) {
    service.stub("GET", "/user/info", "{}");
    get(url("/user/info?token=(null)&b=2&a=%E4%B8%AD+x%2B&token=&flag"));
    get(url("/user/info&token=abc"));  // a malformed form the client must not produce

    auto all = service.requests();
    ASSERT_EQ(all.size(), 2u);
    const auto& first = all[0];
    // target and query stay exactly as sent, while queryFields are decoded in order: repeated
    // names are kept, '+' becomes a space, escapes are decoded, and a name without '=' gets an
    // empty value.
    EXPECT_EQ(first.target, "/user/info?token=(null)&b=2&a=%E4%B8%AD+x%2B&token=&flag");
    EXPECT_EQ(first.path, "/user/info");
    EXPECT_EQ(first.query, "token=(null)&b=2&a=%E4%B8%AD+x%2B&token=&flag");
    const FakeService::Fields expected = {{"token", "(null)"}, {"b", "2"}, {"a", "中 x+"}, {"token", ""}, {"flag", ""}};
    EXPECT_EQ(first.queryFields, expected);
    // queryField returns the first value of a repeated name.
    EXPECT_EQ(first.queryField("token"), "(null)");
    EXPECT_FALSE(first.queryField("missing").has_value());

    EXPECT_EQ(all[1].target, "/user/info&token=abc");
    // With no '?', the whole target is the path, so it matches no stub and counts as unmatched.
    EXPECT_EQ(all[1].path, "/user/info&token=abc");
    EXPECT_TRUE(all[1].queryFields.empty());
    EXPECT_EQ(service.unmatched().size(), 1u);
}

TEST_F(FakeServiceTest, FormFieldsKeepTheirOrderAndDecode) {
    service.stub("POST", "/invest", "{}");
    post(url("/invest?token=t1"), "zeta=1&alpha=a%26b%3Dc&zeta=2&name=%E5%BC%A0+%E4%B8%89&empty=");
    auto req = service.lastRequest("/invest");
    ASSERT_TRUE(req);
    const FakeService::Fields expected = {
        {"zeta", "1"}, {"alpha", "a&b=c"}, {"zeta", "2"}, {"name", "张 三"}, {"empty", ""}};
    // Escaped '&' and '=' stay inside their value instead of splitting fields, and the order and
    // repeats are kept as sent.
    EXPECT_EQ(req->formFields, expected);
    EXPECT_EQ(req->body, "zeta=1&alpha=a%26b%3Dc&zeta=2&name=%E5%BC%A0+%E4%B8%89&empty=");
    // The query is parsed on a POST as well, apart from the form body.
    EXPECT_EQ(req->queryField("token"), "t1");
    EXPECT_EQ(req->contentType, "application/x-www-form-urlencoded");

    // A body of another type is kept raw and not read as fields.
    post(url("/invest"), R"({"a":1})", "application/json");
    req = service.lastRequest("/invest");
    // Form fields are read only from a url-encoded body; any other body is kept only as raw text.
    EXPECT_TRUE(req->formFields.empty());
    EXPECT_EQ(req->body, R"({"a":1})");
    // Header lookup ignores case: the client sent "Content-Type".
    EXPECT_EQ(req->header("content-type"), "application/json");
}

TEST_F(FakeServiceTest, MultipartPartsArriveInOrderWithTheirBytes) {
    service.stub("POST", "/upload", R"({"rcd":"R0001"})");
    // The explicit length keeps the embedded zero bytes, which a plain C string would cut off.
    const std::string image("\x89PNG\r\n\x1a\n\0\0binary", 16);

    CURL* curl = open(url("/upload"));
    curl_mime* mime = curl_mime_init(curl);
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, "token");
    curl_mime_data(part, "t1", CURL_ZERO_TERMINATED);
    part = curl_mime_addpart(mime);
    curl_mime_name(part, "file");
    curl_mime_filename(part, "avatar.png");
    curl_mime_type(part, "image/png");
    curl_mime_data(part, image.data(), image.size());
    part = curl_mime_addpart(mime);
    curl_mime_name(part, "a_last");
    curl_mime_data(part, "z", CURL_ZERO_TERMINATED);
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    Reply r = perform(curl);
    // The mime data is freed only after the transfer that sends it has finished.
    curl_mime_free(mime);
    EXPECT_EQ(r.status, 200);

    auto req = service.lastRequest("/upload");
    ASSERT_TRUE(req);
    // Parts keep the order they were sent in, so "a_last" stays last rather than being sorted.
    ASSERT_EQ(req->parts.size(), 3u);
    EXPECT_EQ(req->parts[0].name, "token");
    EXPECT_EQ(req->parts[0].data, "t1");
    EXPECT_EQ(req->parts[1].name, "file");
    EXPECT_EQ(req->parts[1].fileName, "avatar.png");
    EXPECT_EQ(req->parts[1].contentType, "image/png");
    EXPECT_EQ(req->parts[1].data, image);
    EXPECT_EQ(req->parts[2].name, "a_last");
    // A multipart body is not also read as form fields.
    EXPECT_TRUE(req->formFields.empty());
}

TEST_F(FakeServiceTest, HangHoldsTheRequestUntilReleased) {
    service.hang("GET", "/slow");
    auto pending = std::async(std::launch::async, [this] { return get(url("/slow")); });
    // Waits until the held request has reached the journal, so the check below knows it is held
    // rather than not yet sent.
    ASSERT_TRUE(service.waitForCount("/slow", 1));
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    // Answers the held request with the given answer.
    service.release(FakeService::json(R"({"late":true})"));
    Reply r = pending.get();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"late":true})");
    EXPECT_EQ(service.hanging(), 0u);
}

TEST(FakeService, StopIsPromptWithHungRequestsAndIdleConnections) {
    FakeService service;
    service.start();
    service.hang("POST", "/slow");
    service.stub("GET", "/fast", "{}");

    // An idle kept-alive connection must not hold stop() either.
    CURL* keep = open(service.baseUrl() + "/fast");
    curl_easy_setopt(keep, CURLOPT_WRITEFUNCTION, collect);
    std::string sink;
    curl_easy_setopt(keep, CURLOPT_WRITEDATA, &sink);
    ASSERT_EQ(curl_easy_perform(keep), CURLE_OK);

    std::vector<std::future<Reply>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(std::async(std::launch::async, [&service] { return post(service.baseUrl() + "/slow", ""); }));
    ASSERT_TRUE(service.waitForCount("/slow", 3));
    EXPECT_EQ(service.hanging(), 3u);

    const auto before = std::chrono::steady_clock::now();
    service.stop();
    const auto took = std::chrono::steady_clock::now() - before;
    // A stop that waited on held requests or idle connections would take far longer than this.
    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_FALSE(service.running());
    for (auto& f : held) {
        Reply r = f.get();  // answered (503) or cut: either way it returns
        if (r.code == CURLE_OK) {
            EXPECT_EQ(r.status, 503);
        }
    }
    curl_easy_cleanup(keep);
    // The second stop() must return without error.
    service.stop();  // twice is harmless
}

// Only answers that ask for it are compressed (gzip), and only for a client that
// accepts it; the others go out as they are, whatever the client accepts.
TEST_F(FakeServiceTest, CompressesOnlyTheAnswersThatAskForIt) {
    // The repeated characters compress far below a tenth of the size, which the size check below
    // relies on.
    const std::string json = "{\"list\":\"" + std::string(5000, 'x') + "\"}";
    FakeService::Answer zipped = FakeService::json(json);
    zipped.compress = true;
    service.stubAnswer("GET", "/zipped", zipped);
    service.stub("GET", "/plain", json);
    auto fetch = [&](const std::string& path, const char* accept) {
        CURL* curl = open(url(path));
        // With no accept string, no extra header is sent at all.
        curl_slist* headers = accept ? curl_slist_append(nullptr, accept) : nullptr;
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);  // the bytes as sent: curl does not unpack them
        Reply r = perform(curl);
        curl_slist_free_all(headers);
        return r;
    };
    Reply r = fetch("/zipped", "Accept-Encoding: deflate, gzip, br");
    ASSERT_EQ(r.status, 200);
    ASSERT_GE(r.body.size(), 2u);
    // The body keeps the leading two bytes of the compressed encoding.
    EXPECT_EQ(r.body.substr(0, 2), "\x1f\x8b");
    EXPECT_LT(r.body.size(), json.size() / 10);
    // Without Accept-Encoding, even an answer that asks for compression goes out as is.
    EXPECT_EQ(fetch("/zipped", nullptr).body, json);
    // A plain stub is never compressed, whatever the client accepts.
    EXPECT_EQ(fetch("/plain", "Accept-Encoding: deflate, gzip, br").body, json);
}

TEST(FakeService, TwoServicesGetTheirOwnPorts) {
    FakeService a, b;
    a.start();
    b.start();
    // Each service picks its own port at start(), and each keeps its own stubs.
    EXPECT_NE(a.port(), b.port());
    EXPECT_GT(a.port(), 0);
    EXPECT_EQ(a.baseUrl(), "http://127.0.0.1:" + std::to_string(a.port()));
    a.stub("GET", "/x", R"({"from":"a"})");
    b.stub("GET", "/x", R"({"from":"b"})");
    EXPECT_EQ(get(b.baseUrl() + "/x").body, R"({"from":"b"})");
    EXPECT_EQ(get(a.baseUrl() + "/x").body, R"({"from":"a"})");
}

}  // namespace
