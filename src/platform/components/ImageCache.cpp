/*
 * Caches pictures in memory, keyed by the exact URL string. load answers from images_ on a posted
 * task, joins a fetch already listed in inFlight_, turns away schemes other than http and https,
 * or sends one GET with a shared list of waiters. finish drops the inFlight_ entry and stores the
 * image or the failure only when the generation still matches, then answers every waiter. clear
 * bumps generation_, so fetches started before it still answer but are not stored.
 */
#include "ImageCache.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Url.h"
#include "host/Environment.h"
#include "http/HttpClient.h"

ImageCache& ImageCache::shared() { return Environment::shared().imageCache(); }

ImagePtr ImageCache::cached(const std::string& url) const {
    auto it = images_.find(url);
    return it == images_.end() ? nullptr : it->second;
}

void ImageCache::load(const std::string& url, Done done) {
    if (auto image = cached(url)) {
        // Posted, not called directly, so done does not run inside load.
        RunLoop::main().post([done = std::move(done), image] {
            if (done) done(image);
        });
        return;
    }
    if (auto it = inFlight_.find(url); it != inFlight_.end()) {
        // Joining only adds to the shared list; no second request is sent.
        it->second->push_back(std::move(done));
        return;
    }
    std::string scheme = Url::scheme(url);
    if (scheme != "http" && scheme != "https") {
        // Such URLs are marked failed without a request, so requestCount() does not grow.
        failed_.insert(url);
        RunLoop::main().post([done = std::move(done)] {
            if (done) done(nullptr);
        });
        return;
    }

    auto waiters = std::make_shared<std::vector<Done>>();
    waiters->push_back(std::move(done));
    inFlight_[url] = waiters;
    ++requests_;
    HttpRequest request;
    request.method = "GET";
    request.url = Url::escapeWhole(url);
    // Captured so a clear() during the fetch keeps its result out of the cache.
    unsigned long long generation = generation_;
    // The completion always comes on a later turn of the run loop, so waiters that
    // join after this point are still answered.
    HttpClient::shared().send(std::move(request), [this, url, waiters, generation](const HttpResponse& response) {
        ImagePtr image;
        // A 2xx status with an empty body still counts as a failure.
        if (response.transportOk && response.status >= 200 && response.status < 300 && !response.body.empty())
            image = Image::fromData(response.body, url);
        else if (response.transportOk)
            Log::f("image %@: status %ld", url, response.status);
        else
            Log::f("image %@: %@", url, response.error);
        finish(url, waiters, generation, std::move(image));
    });
}

void ImageCache::finish(const std::string& url, const Waiters& waiters, unsigned long long generation,
                        ImagePtr image) {
    // The entry is erased only if it is this fetch's list. After a clear() and a new load, the map
    // holds another fetch's list, which stays.
    if (auto it = inFlight_.find(url); it != inFlight_.end() && it->second == waiters) inFlight_.erase(it);
    if (generation == generation_) {
        if (image) {
            images_[url] = image;
            // A success removes any earlier failure of the URL.
            failed_.erase(url);
        } else {
            failed_.insert(url);
        }
    }
    // A waiter may load again (even this URL): it starts a fresh fetch, not this one.
    auto answered = std::move(*waiters);
    waiters->clear();
    for (auto& done : answered)
        if (done) done(image);
}

void ImageCache::clear() {
    images_.clear();
    failed_.clear();
    // Forgetting in-flight fetches means the next load of any URL sends a new request.
    inFlight_.clear();
    requests_ = 0;
    ++generation_;
}
