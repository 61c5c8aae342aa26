#pragma once
// Shared pieces of the benchmarks: clocks, the resident size, sample answers of
// the service, and plain libcurl requests (no run loop, no app) to compare the
// app's times with.
#include <string>
#include <vector>

#include "FakeService.h"

namespace bench {

double threadCpuMicros();  // CPU time of the calling thread (user and system)
double wallMicros();       // monotonic
long residentKiB();        // /proc/self/statm

double median(std::vector<double> v);
double least(const std::vector<double>& v);

// Threads of this process. The fake service runs one thread per connection in
// it: waiting until their count is back to `n`, or until no other thread is
// running (its kept-alive connections keep their threads, idle), waits until it
// has answered and gone quiet, so that its work does not fall into what is
// measured next.
size_t threadCount();
void waitForThreads(size_t n);

// Sample answers, as the service gives them.
std::string homeIndexJson();                                      // three banners and the featured project
std::string productPageJson(int page, int count = 10);            // a product-list page
std::string detailJson();                                         // project 1001
std::string purseJson();                                          // a verified member's summary
std::string tinyPng();                                            // a 1×1 picture

// A JSON answer of the fake service: with `compressed`, gzip'd at the usual
// level (the client accepts it), else as it is; the app reads both the same way.
FakeService::Answer jsonAnswer(std::string json, bool compressed);

// One request as the service received it, replayed with libcurl alone.
struct BareRequest {
    std::string method;  // GET or POST
    std::string url;     // base + target, exactly as the app sent it
    std::string body;    // POST: the form body as sent
    std::string contentType;
};
std::vector<BareRequest> bareRequests(const std::string& base, const std::vector<FakeService::Request>& received);

// Replays requests with libcurl alone, on a fresh multi handle (fresh
// connections, as a freshly launched app has): all of `first` at once, and all of
// `then` as soon as the answer of first[trigger] is in (as the app asks for what
// that answer names). Returns the wall time, in microseconds, until the answers
// of first[trigger] and of every request of `then` are in; the rest of `first`
// runs alongside, as in the app, and is let finish afterwards. Throws when a
// request fails.
double bareReplay(const std::vector<BareRequest>& first, size_t trigger, const std::vector<BareRequest>& then);

// Plain GETs on one easy handle, asking for the encodings the app asks for. The
// fake service keeps connections alive, so the GETs after the first reuse its
// connection, as the app's requests do.
class BareSession {
public:
    BareSession();
    ~BareSession();
    BareSession(const BareSession&) = delete;
    BareSession& operator=(const BareSession&) = delete;
    // One GET; the wall time in microseconds until its answer is in. Throws when it fails.
    double get(const std::string& url);
    const std::string& lastBody() const { return body_; }

private:
    void* easy_ = nullptr;
    std::string body_;
};

}  // namespace bench
