/*
 * Helpers shared by the benchmarks: clocks in microseconds, resident memory, median and least of
 * samples, a count of this process's threads from /proc, a wait for other threads to go quiet,
 * sample service answers, and two plain libcurl clients. bareReplay sends one batch of requests on
 * a multi handle and, once the batch's trigger answer is in, sends a second batch, timing until
 * every needed answer has arrived. BareSession keeps one easy handle across its get calls, so
 * libcurl can reuse the connection from one GET to the next.
 */
#include "BenchSupport.h"

#include <curl/curl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>

#include "foundation/Format.h"
#include "foundation/Value.h"

namespace bench {

double threadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Seconds and nanoseconds are folded into one figure: 2 s and 500000 ns give 2000500 µs.
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

double wallMicros() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

long residentKiB() {
    long size = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    // The second field of statm counts resident pages. With 4096-byte pages each page is 4 KiB, so
    // 300 pages give 1200 KiB. An unreadable file gives 0.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The vector is taken by value so nth_element may reorder it. For an even count this returns the
// upper of the two middle values: {1,2,3,4} gives 3. An empty vector gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double least(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// /proc/self/task holds one entry per thread. An error opening or advancing the iterator ends the
// count with what was counted so far.
size_t threadCount() {
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

namespace {

// Threads of this process other than the caller that are on a CPU or ready for one.
size_t othersRunning() {
    const std::string self = std::to_string(static_cast<long>(::gettid()));
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == self) continue;
        std::ifstream stat(it->path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The command name in parentheses may itself hold spaces or ')', so the last ')' is
        // searched for. The state letter sits two characters after it, past one space; 'R' means
        // running or ready to run.
        size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'R') ++n;
    }
    return n;
}

}  // namespace

// This returns as soon as the thread count is at most n, or no other thread is runnable, or 2 s
// have passed. It can therefore return with extra threads still alive, as long as they are asleep.
// It polls every 200 µs.
void waitForThreads(size_t n) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (threadCount() > n && othersRunning() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// ---- sample answers

std::string homeIndexJson() {
    Value banners = Value::array();
    const char* pictures[] = {"/upload/banner-a.png", "/upload/banner-b.png", "/upload/banner-c.png"};
    const char* targets[] = {"http://h/mobile/activity/detail?id=12", "http://h/mobile/article/content/345.htm",
                             "http://h/mobile/help"};
    for (int i = 0; i < 3; ++i) banners.append(Value::object({{"imageUrl", pictures[i]}, {"typeTarget", targets[i]}}));
    Value featured = Value::object({{"id", 42},
                                    {"name", "稳盈宝 第42期"},
                                    {"baseApr", "12"},
                                    {"awardApr", "2"},
                                    {"timeLimit", "90"},
                                    {"account", "100000"},
                                    {"schedule", "25"},
                                    {"lowestAccount", "100"}});
    return Value::object({{"rcd", "R0001"}, {"rmg", "成功"}, {"indexImageItemList", banners}, {"indexBorrow", featured}})
        .toJson();
}

std::string productPageJson(int page, int count) {
    Value list = Value::array();
    // On page 1, ids run from 101 upward. schedule is (7 + i*13) % 101, so i=1 gives 20. timeLimit
    // is 30*(i%6+1), so i=5 gives 180.
    for (int i = 1; i <= count; ++i)
        list.append(Value::object({{"id", page * 100 + i},
                                   {"name", format("房产抵押借款 NO.%d", page * 100 + i)},
                                   {"type", i % 3 == 0 ? "16" : "2"},
                                   {"baseApr", "9.60"},
                                   {"awardApr", i % 2 ? "1.50" : "0"},
                                   {"timeLimit", 30 * (i % 6 + 1)},
                                   {"lowestAccount", "100"},
                                   {"schedule", (page * 7 + i * 13) % 101},
                                   {"account", "200000.00"},
                                   {"accountYes", "50000.00"},
                                   {"balance", "150000.00"},
                                   {"status", 1},
                                   {"showBorrowStatus", "募集中"},
                                   {"verifyTime", 1764028800000LL + page * 1000 + i}}));
    return Value::object({{"rcd", "R0001"}, {"rmg", "成功"}, {"borrowItemList", list}}).toJson();
}

std::string detailJson() {
    return R"({"rcd":"R0001","rmg":"成功","id":1001,"account":"50000.00","balance":"46000.00","lowestAccount":"100",)"
           R"("timeLimit":30,"baseApr":"10.00","awardApr":"2.00","showSchedule":8.0,)"
           R"("styleName":"按月付息,到期还本","verifyTime":1763769600000,"awardScale":"1",)"
           R"("content":"借款用途:经营扩张。","borrowVerifyJson":{"idCard":"1","income":1},)"
           R"("borImage":[{"name":"材料1","url":"/upload/a.png"},{"name":"材料2","url":"/upload/b.png"}],)"
           R"("userAbleMoney":"50000.00","userFlg":1,"showBorrowStatus":"募集中"})";
}

std::string purseJson() {
    return R"({"rcd":"R0001","rmg":"成功","username":"13800000000","litpic":"/upload/avatar.png",)"
           R"("realStatus":1,"realName":"王小明","totalIncome":0.5,"tenderMoney":11000,"tenderTime":1765497600000,)"
           R"("repaymentMoney":10250.456,"repaymentTime":1768089600000,"ableMoney":"1200.5"})";
}

std::string tinyPng() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
        0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8, 0xFF, 0xFF, 0x3F, 0x00, 0x05, 0xFE, 0x02, 0xFE, 0xA7,
        0xD6, 0xA4, 0xE8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A compressed answer's content type carries no charset. The body is moved in, so the caller's
// string is not copied again.
FakeService::Answer jsonAnswer(std::string json, bool compressed) {
    FakeService::Answer a;
    a.contentType = compressed ? "application/json" : "application/json; charset=utf-8";
    a.body = std::move(json);
    a.compress = compressed;
    return a;
}

// ---- plain libcurl

namespace {

void curlInit() {
    // The static initializer runs curl_global_init at most once per process. Its result is kept
    // only to force that single call.
    static bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// This returns the full byte count it was given; returning less would make libcurl abort the
// transfer.
size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

}  // namespace

std::vector<BareRequest> bareRequests(const std::string& base, const std::vector<FakeService::Request>& received) {
    std::vector<BareRequest> out;
    // Received requests keep their order. The service's target is joined to base to make a full
    // URL.
    for (const auto& r : received) out.push_back({r.method, base + r.target, r.body, r.contentType});
    return out;
}

namespace {

struct BareTransfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool needed = false;
};

// needed marks the transfers whose answers bareReplay waits for. CURLOPT_PRIVATE stores this
// transfer's address, so a finished easy handle maps back to it.
void addTransfer(CURLM* multi, BareTransfer& one, const BareRequest& r, bool needed) {
    one.needed = needed;
    one.easy = curl_easy_init();
    curl_easy_setopt(one.easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(one.easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(one.easy, CURLOPT_WRITEDATA, &one.body);
    curl_easy_setopt(one.easy, CURLOPT_NOSIGNAL, 1L);
    // The empty string asks for every encoding this libcurl build can decode.
    curl_easy_setopt(one.easy, CURLOPT_ACCEPT_ENCODING, "");  // as the app asks
    curl_easy_setopt(one.easy, CURLOPT_PRIVATE, &one);
    if (r.method == "POST") {
        curl_easy_setopt(one.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
        // COPYPOSTFIELDS copies the body, so r need not outlive the transfer. An empty "Expect:"
        // header stops libcurl from waiting for a 100-continue reply.
        curl_easy_setopt(one.easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        one.headers = curl_slist_append(one.headers, "Expect:");
        if (!r.contentType.empty()) one.headers = curl_slist_append(one.headers, ("Content-Type: " + r.contentType).c_str());
        curl_easy_setopt(one.easy, CURLOPT_HTTPHEADER, one.headers);
    }
    curl_multi_add_handle(multi, one.easy);
}

}  // namespace

// All of first is sent at once, but only first[trigger] is needed; every request in then is
// needed. If trigger is past the end of first, no request of first is needed and then is sent at
// the start.
double bareReplay(const std::vector<BareRequest>& first, size_t trigger, const std::vector<BareRequest>& then) {
    curlInit();
    // Stable addresses: the transfers are found again through CURLOPT_PRIVATE.
    std::vector<std::unique_ptr<BareTransfer>> all;
    CURLM* multi = curl_multi_init();
    // Example: first holds 3, trigger is 1 and then holds 2, so 1 + 2 = 3 answers are awaited.
    size_t neededLeft = (trigger < first.size() ? 1 : 0) + then.size();
    bool thenSent = trigger >= first.size();
    double start = wallMicros(), elapsed = -1;
    auto addAll = [&](const std::vector<BareRequest>& requests, bool needed, size_t neededIndex) {
        for (size_t i = 0; i < requests.size(); ++i) {
            all.push_back(std::make_unique<BareTransfer>());
            addTransfer(multi, *all.back(), requests[i], needed || i == neededIndex);
        }
    };
    addAll(first, false, trigger);
    if (thenSent) addAll(then, true, 0);
    bool failed = false;
    int running = 1;
    // The loop keeps going while transfers run or then is still unsent. running is set back to 1
    // after adding the second batch so the loop does not end before libcurl has counted the new
    // handles.
    while (running || !thenSent) {
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            if (m->data.result != CURLE_OK) failed = true;
            BareTransfer* one = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &one);
            if (!one || !one->needed) continue;
            if (!thenSent) {  // the trigger's answer is in: ask for what it names
                thenSent = true;
                addAll(then, true, 0);
                running = 1;
            }
            // Time stops at the last needed answer. Unneeded transfers still run to completion
            // before this returns.
            if (--neededLeft == 0) elapsed = wallMicros() - start;
        }
        // This covers the case where nothing is needed from the start, such as an empty then with
        // trigger out of range.
        if (neededLeft == 0 && elapsed < 0) elapsed = wallMicros() - start;
        // This blocks up to 1000 ms for socket activity instead of spinning.
        if (running) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& one : all) {
        curl_multi_remove_handle(multi, one->easy);
        curl_easy_cleanup(one->easy);
        curl_slist_free_all(one->headers);
    }
    curl_multi_cleanup(multi);
    // A failure in any transfer, needed or not, throws, as does never reaching the last needed
    // answer.
    if (failed || elapsed < 0) throw std::runtime_error("a bare request failed");
    return elapsed;
}

BareSession::BareSession() {
    curlInit();
    // The one easy handle lives as long as the session and is freed in the destructor.
    easy_ = curl_easy_init();
}

BareSession::~BareSession() { curl_easy_cleanup(static_cast<CURL*>(easy_)); }

// The options are set again on each call because the URL changes. Only curl_easy_perform is timed,
// and body_ is cleared first, so after a successful call it holds this answer alone.
double BareSession::get(const std::string& url) {
    CURL* easy = static_cast<CURL*>(easy_);
    body_.clear();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body_);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    double start = wallMicros();
    CURLcode code = curl_easy_perform(easy);
    double elapsed = wallMicros() - start;
    // On failure this throws with libcurl's message; no time is returned.
    if (code != CURLE_OK) throw std::runtime_error(std::string("bare GET failed: ") + curl_easy_strerror(code));
    return elapsed;
}

}  // namespace bench
