// The demo service's connections, as a client sees them: kept alive between
// requests, JSON answers gzip'd for a client that accepts it (pictures as they
// are), and a stop that does not wait for an idle kept-alive connection.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <cctype>
#include <chrono>
#include <future>
#include <string>

#include "DemoService.h"
#include "foundation/Value.h"

namespace {

size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

struct Fetched {
    CURLcode code = CURLE_OK;
    long status = 0;
    long newConnections = 0;
    std::string body;
    std::string encoding;  // the Content-Encoding header's value
};

size_t header(char* data, size_t size, size_t count, void* out) {
    std::string line(data, size * count);
    const std::string name = "content-encoding:";
    std::string lower = line;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.rfind(name, 0) == 0) {
        std::string value = line.substr(name.size());
        value.erase(0, value.find_first_not_of(' '));
        value.erase(value.find_last_not_of("\r\n ") + 1);
        *static_cast<std::string*>(out) = value;
    }
    return size * count;
}

// One GET on `easy` (kept across calls, so its connection may be reused); with
// `unpack`, curl asks for compressed answers and unpacks them.
Fetched fetch(CURL* easy, const std::string& url, bool unpack) {
    Fetched f;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &f.body);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &f.encoding);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, unpack ? "" : nullptr);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 20L);
    f.code = curl_easy_perform(easy);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &f.status);
    curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &f.newConnections);
    return f;
}

}  // namespace

TEST(DemoServiceConnections, KeptAliveGzippedJsonAndAPromptStop) {
    DemoService::Options o;
    o.log = [](const std::string&) {};
    DemoService service(o);
    ASSERT_TRUE(service.start());
    CURL* easy = curl_easy_init();

    Fetched first = fetch(easy, service.serviceBase() + "/index", true);
    ASSERT_EQ(first.code, CURLE_OK);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.encoding, "gzip");
    EXPECT_EQ(Value::parse(first.body)["rcd"].stringValue(), "R0001");
    EXPECT_EQ(first.newConnections, 1);

    // The next requests reuse the connection: answers as they are when not accepted, pictures never packed.
    Fetched plain = fetch(easy, service.serviceBase() + "/index", false);
    ASSERT_EQ(plain.code, CURLE_OK);
    EXPECT_EQ(plain.newConnections, 0);
    EXPECT_EQ(plain.encoding, "");
    EXPECT_EQ(Value::parse(plain.body)["rcd"].stringValue(), "R0001");
    Fetched picture = fetch(easy, service.pictureBase() + "/upload/a.png", true);
    ASSERT_EQ(picture.code, CURLE_OK);
    EXPECT_EQ(picture.newConnections, 0);
    EXPECT_EQ(picture.encoding, "");
    EXPECT_EQ(picture.body.substr(0, 4), "\x89PNG");

    // The connection is still open and idle: the stop does not wait it out.
    const auto before = std::chrono::steady_clock::now();
    service.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_FALSE(service.running());
    curl_easy_cleanup(easy);
}

// A failure asked for answers the next request for its path alone, once.
TEST(DemoServiceConnections, AFailureAskedForAnswersTheNextRequestOfItsPathOnce) {
    DemoService::Options o;
    o.log = [](const std::string&) {};
    DemoService service(o);
    ASSERT_TRUE(service.start());
    CURL* easy = curl_easy_init();
    service.failNext("/index");
    EXPECT_EQ(fetch(easy, service.serviceBase() + "/userCenter", false).status, 200);  // another path
    Fetched failed = fetch(easy, service.serviceBase() + "/index", false);
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.body, "service unavailable");
    Fetched next = fetch(easy, service.serviceBase() + "/index", false);
    EXPECT_EQ(next.status, 200);
    EXPECT_EQ(Value::parse(next.body)["rcd"].stringValue(), "R0001");
    curl_easy_cleanup(easy);
}

// A slow answer asked for holds the next request for its path alone, on its own
// thread: other requests are answered meanwhile, and the path's next one at once.
// (The test lets the held one go rather than wait for it, and a stop ends a hold.)
TEST(DemoServiceConnections, ASlowAnswerHoldsTheNextRequestOfItsPathOnlyUntilItsTime) {
    DemoService::Options o;
    o.log = [](const std::string&) {};
    DemoService service(o);
    ASSERT_TRUE(service.start());
    auto fetchInThread = [&](const std::string& path) {
        return std::async(std::launch::async, [url = service.serviceBase() + path] {
            CURL* own = curl_easy_init();
            Fetched f = fetch(own, url, false);
            curl_easy_cleanup(own);
            return f;
        });
    };
    CURL* easy = curl_easy_init();

    service.slowNext("/index", 600);
    auto held = fetchInThread("/index");
    EXPECT_EQ(fetch(easy, service.serviceBase() + "/userCenter", false).status, 200) << "another path is answered meanwhile";
    EXPECT_NE(held.wait_for(std::chrono::milliseconds(50)), std::future_status::ready) << "600 s are not over";
    service.answerHeldNow();
    Fetched answered = held.get();
    EXPECT_EQ(answered.status, 200);
    EXPECT_EQ(Value::parse(answered.body)["rcd"].stringValue(), "R0001");

    // Only that path is held: not one that sorts next to it (before or after it).
    for (const char* other : {"/index", "/zdtzTo"}) {
        SCOPED_TRACE(other);
        service.slowNext("/userCenter", 600);
        auto neighbour = fetchInThread(other);
        EXPECT_EQ(neighbour.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "held for another path";
        service.answerHeldNow();
        EXPECT_EQ(neighbour.get().status, 200);
    }

    // While one request for the path is held, the next one is answered: the hold
    // was asked for one request, not for the path.
    service.slowNext("/index", 600);
    auto one = fetchInThread("/index");
    auto other = fetchInThread("/index");
    bool oneReady = false, otherReady = false;
    for (int waits = 0; waits < 400 && !oneReady && !otherReady; ++waits) {
        oneReady = one.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready;
        otherReady = other.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
    }
    EXPECT_TRUE(oneReady != otherReady) << "one of the two is answered while the other is held";
    service.answerHeldNow();
    EXPECT_EQ(one.get().status, 200);
    EXPECT_EQ(other.get().status, 200);

    // A delay is real time, and once: the next request for the path comes at once.
    service.slowNext("/index", 0.3);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(fetch(easy, service.serviceBase() + "/index", false).status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    service.slowNext("/index", 600);
    service.answerHeldNow();  // also what was asked for and not yet taken
    EXPECT_EQ(fetch(easy, service.serviceBase() + "/index", false).status, 200);
    curl_easy_cleanup(easy);

    // A stop does not wait a hold out.
    service.slowNext("/index", 600);
    auto stopped = fetchInThread("/index");
    started = std::chrono::steady_clock::now();
    service.stop();
    stopped.wait();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
}
