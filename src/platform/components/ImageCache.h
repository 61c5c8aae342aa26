#pragma once
// ImageCache: fetches pictures by URL through the shared HTTP client (GET) and
// keeps them in memory, keyed by the URL as given. Nothing is decoded: a 2xx
// answer with a body becomes Image::fromData(body, url).
//
// Promises: done is always called exactly once, on a later turn of the main run
// loop, never from inside load(). A cached picture answers on the next turn; loads
// of a URL already being fetched join that fetch (one request for all of them); a
// failed fetch (transport error, non-2xx status, empty body, a URL that is not
// http or https) answers nullptr and is remembered in failed(url), but the next
// load of that URL tries again. URLs are escaped once before they are sent
// (blanks, non-ASCII), so paths from the service with such characters still load.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "uikit/Graphics.h"

class ImageCache {
public:
    using Done = std::function<void(ImagePtr)>;
    static ImageCache& shared();

    void load(const std::string& url, Done done);
    ImagePtr cached(const std::string& url) const;
    bool failed(const std::string& url) const { return failed_.count(url) != 0; }
    bool loading(const std::string& url) const { return inFlight_.count(url) != 0; }
    // Forgets pictures and failures and resets requestCount(). Fetches in flight
    // still answer their callers but are not kept.
    void clear();
    // HTTP requests sent since the last clear().
    size_t requestCount() const { return requests_; }

private:
    using Waiters = std::shared_ptr<std::vector<Done>>;
    void finish(const std::string& url, const Waiters& waiters, unsigned long long generation, ImagePtr image);
    std::map<std::string, ImagePtr> images_;
    std::set<std::string> failed_;
    std::map<std::string, Waiters> inFlight_;
    size_t requests_ = 0;
    unsigned long long generation_ = 0;
};
