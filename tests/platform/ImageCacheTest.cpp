/*
 * Exercises the shared image cache through image views on a virtual-time main run loop against a
 * local fake HTTP service. The fixture resets the loop, the cache and logging before each test. On
 * teardown it cancels all HTTP work, stops the service and then drains the loop, so pending
 * completions run before the cache is cleared again. The tests cover coalescing of fetches per
 * URL, memory hits delivered on a later turn, failure and retry, rejected addresses, scheme case,
 * stale responses for reused views, pages that set their own picture, and percent-escaping.
 */
#include "components/ImageCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeService.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "http/HttpClient.h"
#include "uikit/ImageView.h"

namespace {

class ImageCacheTest : public ::testing::Test {
protected:
    // The cache and the loop are process-wide singletons, so both are reset here and again in
    // TearDown to keep tests independent of each other.
    void SetUp() override {
        loop.reset();
        loop.setVirtualTime(true);
        cache.clear();
        Log::setQuiet(true);
        service.start();
        service.stubRaw("GET", "/mobile/a.png", 200, "image/png", "PNG-A");
        service.stubRaw("GET", "/mobile/b.png", 200, "image/png", "PNG-B");
    }
    // Draining must succeed after cancelling; a false result from runUntilIdle means work never
    // settled and fails the test.
    void TearDown() override {
        HttpClient::shared().cancelAll();
        service.stop();
        EXPECT_TRUE(loop.runUntilIdle());
        cache.clear();
        Log::setQuiet(false);
        loop.reset();
    }
    std::string url(const std::string& path) const { return service.baseUrl() + path; }
    // Returns bytes only for images built from downloaded data, so placeholders and named images
    // compare as empty text.
    static std::string bytesOf(const ImageViewPtr& view) {
        auto image = view->image();
        return image && image->source() == Image::Source::Data ? image->data() : "";
    }

    RunLoop& loop = RunLoop::main();
    ImageCache& cache = ImageCache::shared();
    FakeService service;
    // Tests tell the placeholder apart from downloaded pictures by pointer identity.
    ImagePtr placeholder = Image::named("loginli.png");
};

TEST_F(ImageCacheTest, TwoViewsOfOneURLShareOneFetchAndLaterLoadsComeFromMemory) {
    auto first = make<ImageView>(Rect(0, 0, 60, 60));
    auto second = make<ImageView>(Rect(0, 0, 60, 60));
    auto gone = make<ImageView>(Rect(0, 0, 60, 60));
    first->setImageWithURL(url("/mobile/a.png"), placeholder);
    second->setImageWithURL(url("/mobile/a.png"), placeholder);
    gone->setImageWithURL(url("/mobile/a.png"), placeholder);
    // Dropping one view while the fetch is in flight must neither block delivery to the remaining
    // views nor add a request.
    gone.reset();  // a page that left before the picture came
    EXPECT_EQ(first->image(), placeholder);
    EXPECT_EQ(first->imageURL(), url("/mobile/a.png"));
    EXPECT_TRUE(cache.loading(url("/mobile/a.png")));

    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(bytesOf(first), "PNG-A");
    EXPECT_EQ(bytesOf(second), "PNG-A");
    EXPECT_EQ(first->image()->name(), url("/mobile/a.png"));
    // One server hit and a request count of one show that the three asks for one URL were merged
    // into a single fetch.
    EXPECT_EQ(service.count("/mobile/a.png"), 1u);
    EXPECT_EQ(cache.requestCount(), 1u);

    // From memory: never inside load(), on the next turn, without a request.
    ImagePtr answered;
    bool called = false;
    cache.load(url("/mobile/a.png"), [&](ImagePtr image) {
        called = true;
        answered = image;
    });
    // A memory hit is never answered inside load; it arrives on a later loop turn, so callers see
    // the same ordering whether or not the image was cached.
    EXPECT_FALSE(called);
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_TRUE(called);
    EXPECT_EQ(answered, cache.cached(url("/mobile/a.png")));
    EXPECT_EQ(cache.requestCount(), 1u);
    EXPECT_EQ(service.count("/mobile/a.png"), 1u);

    // clear drops the stored images and resets the request counter to zero.
    cache.clear();
    EXPECT_EQ(cache.cached(url("/mobile/a.png")), nullptr);
    EXPECT_EQ(cache.requestCount(), 0u);
}

TEST_F(ImageCacheTest, FailedFetchKeepsThePlaceholderAndALaterLoadRetries) {
    service.stubRaw("GET", "/mobile/missing.png", 404, "text/html", "<h1>not found</h1>");
    service.stubRaw("GET", "/mobile/broken.png", 500, "text/plain", "oops");
    service.stubRaw("GET", "/mobile/empty.png", 200, "image/png", "");
    struct Case { std::string label; std::string url; };
    const std::vector<Case> table = {
        {"404", url("/mobile/missing.png")},
        {"500", url("/mobile/broken.png")},
        {"empty body", url("/mobile/empty.png")},
        {"refused", "http://127.0.0.1:1/mobile/a.png"},
    };
    // Each failure kind, an HTTP error status, an empty 200 body and a refused connection, leaves
    // the placeholder, marks the URL failed and stores nothing, yet still counts as one request,
    // giving four in all.
    for (const auto& c : table) {
        SCOPED_TRACE(c.label);
        auto view = make<ImageView>();
        view->setImageWithURL(c.url, placeholder);
        ASSERT_TRUE(loop.runUntilIdle());
        EXPECT_EQ(view->image(), placeholder);
        EXPECT_TRUE(cache.failed(c.url));
        EXPECT_EQ(cache.cached(c.url), nullptr);
    }
    EXPECT_EQ(cache.requestCount(), table.size());

    // The picture is there now: the next load fetches again and keeps it.
    service.stubRaw("GET", "/mobile/missing.png", 200, "image/jpeg", "JPEG");
    auto view = make<ImageView>();
    view->setImageWithURL(url("/mobile/missing.png"), placeholder);
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(bytesOf(view), "JPEG");
    EXPECT_FALSE(cache.failed(url("/mobile/missing.png")));
    EXPECT_EQ(service.count("/mobile/missing.png"), 2u);
}

TEST_F(ImageCacheTest, AddressesThatAreNotWebAddressesKeepThePlaceholderWithoutARequest) {
    for (std::string address : {"", "loginli.png", "/upload/head.png", "ftp://host/a.png", "(null)", "http", "https//host/a.png",
                                "httpx://host/a.png", "htt://host/a.png", "xhttp://host/a.png", " http://host/a.png"}) {
        SCOPED_TRACE(address);
        auto view = make<ImageView>();
        view->setImage(Image::named("old.png"));
        view->setImageWithURL(address, placeholder);
        EXPECT_EQ(view->image(), placeholder);
        EXPECT_EQ(view->imageURL(), address);
        ASSERT_TRUE(loop.runUntilIdle());
        EXPECT_EQ(view->image(), placeholder);
    }
    EXPECT_EQ(cache.requestCount(), 0u);
    EXPECT_TRUE(service.requests().empty());

    // A direct load of an address that cannot be fetched still answers, on a later turn, with
    // null.
    bool answered = false;
    cache.load("ftp://host/a.png", [&](ImagePtr image) {
        answered = true;
        EXPECT_EQ(image, nullptr);
    });
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_TRUE(answered);
}

TEST_F(ImageCacheTest, SchemeIsReadInAnyCase) {
    const std::string upper = "HTTP" + url("/mobile/a.png").substr(4);
    auto view = make<ImageView>();
    view->setImageWithURL(upper, placeholder);
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(bytesOf(view), "PNG-A");
    EXPECT_EQ(service.count("/mobile/a.png"), 1u);
}

TEST_F(ImageCacheTest, AskedAgainForThePictureItShowsTheViewKeepsIt) {
    auto view = make<ImageView>();
    view->setImageWithURL(url("/mobile/a.png"), placeholder);
    ASSERT_TRUE(loop.runUntilIdle());
    const ImagePtr picture = view->image();
    ASSERT_EQ(bytesOf(view), "PNG-A");

    // The same address: the picture stays at once, with no placeholder and no request.
    view->setImageWithURL(url("/mobile/a.png"), placeholder);
    EXPECT_EQ(view->image(), picture);
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(view->image(), picture);
    EXPECT_EQ(cache.requestCount(), 1u);

    // Another address goes through the placeholder; coming back to the first finds it in memory.
    view->setImageWithURL(url("/mobile/b.png"), placeholder);
    EXPECT_EQ(view->image(), placeholder);
    view->setImageWithURL(url("/mobile/a.png"), placeholder);
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(view->image(), picture);
    EXPECT_EQ(view->imageURL(), url("/mobile/a.png"));

    // A picture the page set itself, or a cache that forgot the picture: the load starts again.
    auto picked = Image::fromData("JPEG-PICKED", "picked");
    view->setImage(picked);
    view->setImageWithURL(url("/mobile/a.png"), placeholder);
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(view->image(), picture);
    cache.clear();
    view->setImageWithURL(url("/mobile/a.png"), placeholder);
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(bytesOf(view), "PNG-A");
    EXPECT_EQ(service.count("/mobile/a.png"), 2u);
}

// A view applies only the response for the URL it asked for last; responses for earlier URLs are
// still cached but not shown.
TEST_F(ImageCacheTest, ViewThatAskedForAnotherPictureMeanwhileKeepsTheNewerOne) {
    service.hang("GET", "/mobile/slow.png");
    auto placeholderB = Image::named("banner_default.png");

    // A reused row: the old row's picture comes first, the new row's is still on its way.
    auto row = make<ImageView>();
    row->setImageWithURL(url("/mobile/a.png"), placeholder);
    row->setImageWithURL(url("/mobile/slow.png"), placeholderB);
    // Waits until the fast picture is cached and the slow request is held, then checks that the
    // row still shows the newer placeholder, not picture A.
    ASSERT_TRUE(loop.runUntil([&] { return cache.cached(url("/mobile/a.png")) != nullptr && service.hanging() == 1; }));
    EXPECT_EQ(row->image(), placeholderB);
    service.release(FakeService::Answer{200, "image/png", "PNG-SLOW", {}});
    ASSERT_TRUE(loop.runUntil([&] { return !cache.loading(url("/mobile/slow.png")); }));
    EXPECT_EQ(bytesOf(row), "PNG-SLOW");

    // The other way round: the new picture comes first, the old one later.
    cache.clear();
    auto cell = make<ImageView>();
    cell->setImageWithURL(url("/mobile/slow.png"), placeholder);
    cell->setImageWithURL(url("/mobile/b.png"), placeholderB);
    ASSERT_TRUE(loop.runUntil([&] { return cache.cached(url("/mobile/b.png")) != nullptr && service.hanging() == 1; }));
    EXPECT_EQ(bytesOf(cell), "PNG-B");
    service.release(FakeService::Answer{200, "image/png", "PNG-SLOW", {}});
    ASSERT_TRUE(loop.runUntil([&] { return !cache.loading(url("/mobile/slow.png")); }));
    // Running the loop until idle after the slow load ends lets any delivery of the stale response
    // happen before the checks.
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_NE(cache.cached(url("/mobile/slow.png")), nullptr);
    EXPECT_EQ(bytesOf(cell), "PNG-B");
    EXPECT_EQ(cell->imageURL(), url("/mobile/b.png"));
}

// An image the page sets between request and response wins; the downloaded picture that arrives
// later is not applied.
TEST_F(ImageCacheTest, PictureSetByThePageMeanwhileIsNotOverwritten) {
    auto avatar = make<ImageView>();
    avatar->setImageWithURL(url("/mobile/a.png"), placeholder);
    auto picked = Image::fromData("JPEG-PICKED", "picked");
    avatar->setImage(picked);
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(avatar->image(), picked);
}

// The request target is percent-escaped exactly once (the blank as %20, each non-ASCII byte as
// %XX), while the cache entry stays keyed by the unescaped address.
TEST_F(ImageCacheTest, AddressWithBlanksAndChineseIsEscapedOnceAndCachedUnderItsOwnText) {
    service.stubRaw("GET", "/mobile/头 像.png", 200, "image/png", "PNG-CN");
    const std::string raw = url("/mobile/头 像.png");
    auto view = make<ImageView>();
    view->setImageWithURL(raw, placeholder);
    ASSERT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(bytesOf(view), "PNG-CN");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].target, "/mobile/%E5%A4%B4%20%E5%83%8F.png");
    EXPECT_NE(cache.cached(raw), nullptr);
}

}  // namespace
