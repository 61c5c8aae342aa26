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

// Sample answers, as the service gives them.
std::string homeIndexJson(const std::string& pictureBase = "");  // three banners and the featured project
std::string productPageJson(int page, int count = 10);            // a product-list page
std::string detailJson();                                         // project 1001
std::string purseJson();                                          // a verified member's summary
std::string tinyPng();                                            // a 1×1 picture

// One request as the service received it, replayed with libcurl alone.
struct BareRequest {
    std::string method;  // GET or POST
    std::string url;     // base + target, exactly as the app sent it
    std::string body;    // POST: the form body as sent
    std::string contentType;
};
std::vector<BareRequest> bareRequests(const std::string& base, const std::vector<FakeService::Request>& received);

// Runs the requests concurrently on a fresh libcurl multi handle (fresh
// connections, as a freshly launched app has) and returns the wall time until
// the last answer is in, in microseconds. Throws when one fails.
double bareConcurrent(const std::vector<BareRequest>& requests);

// A reused easy handle, for round trips on a kept-alive connection.
class BareSession {
public:
    BareSession();
    ~BareSession();
    BareSession(const BareSession&) = delete;
    BareSession& operator=(const BareSession&) = delete;
    // One GET; the wall time in microseconds. Throws when it fails.
    double get(const std::string& url, bool freshConnection = false);
    const std::string& lastBody() const { return body_; }

private:
    void* easy_ = nullptr;
    std::string body_;
};

}  // namespace bench
