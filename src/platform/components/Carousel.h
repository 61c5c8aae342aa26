#pragma once
// Carousel: pictures loaded by URL, shown one at a time across the carousel's
// width, turning by themselves, with page dots and a tap callback.
//
// Promises:
// - Every `autoScrollTimeInterval` seconds (2 by default) of the main run loop's
//   clock the next picture shows; after the last comes the first again (an
//   endless loop). The turn runs only while there are two pictures or more.
// - The timer belongs to the carousel: setting new pictures restarts it, and it
//   stops when the carousel goes (the run loop holds timers weakly).
// - Pictures load through the shared image cache (ImageView::setImageWithURL),
//   each with the placeholder until it arrives.
// - The page dots show the number of pictures and the current one; they hide for
//   a single picture (and for none).
// - A tap on the carousel calls the delegate (held weakly) and then the tap
//   callback with the index of the picture showing; with no pictures a tap does
//   nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "uikit/Controls.h"
#include "uikit/Graphics.h"
#include "uikit/ImageView.h"
#include "uikit/ScrollView.h"
#include "uikit/View.h"

class Carousel;

class CarouselDelegate {
public:
    virtual ~CarouselDelegate() = default;
    virtual void didSelectItemAtIndex(Carousel&, long index) {}
};

class Carousel : public View {
public:
    enum class PageControlAlignment { Center, Right };
    enum class PageControlStyle { Classic, Animated, None };

    Carousel(Rect frame, std::vector<std::string> imageURLs = {});
    void didMake() override;
    ~Carousel() override;

    // The pictures; setting them starts over at the first.
    void setImageURLStringsGroup(std::vector<std::string> urls);
    const std::vector<std::string>& imageURLStringsGroup() const { return urls_; }
    ImagePtr placeholderImage;

    // Page dots.
    PageControlAlignment pageControlAliment = PageControlAlignment::Center;
    PageControlStyle pageControlStyle = PageControlStyle::Classic;
    void setCurrentPageDotColor(Color c);
    Color currentPageDotColor() const { return currentDotColor_; }
    std::shared_ptr<PageControl> pageControl() const { return pageControl_; }

    // Turning.
    double autoScrollTimeInterval = 2;
    bool autoScroll = true;
    long currentIndex() const { return current_; }
    // Shows the picture at index (a swipe, say); out-of-range indexes are ignored.
    void scrollToIndex(long index);
    bool isTurning() const { return timer_ && timer_->isValid(); }

    // Taps.
    void setDelegate(const std::shared_ptr<CarouselDelegate>& d) { delegate_ = d; }
    std::shared_ptr<CarouselDelegate> delegate() const { return delegate_.lock(); }
    std::function<void(long index)> clickItemOperationBlock;
    bool handleTouch() override;

    // The picture views, one per URL, in order.
    const std::vector<std::shared_ptr<ImageView>>& imageViews() const { return imageViews_; }

    void layoutSubviews() override;
    std::string className() const override { return "Carousel"; }
    std::string stateText() const override;

private:
    void rebuild();
    void startTimer();
    void turn();
    void showCurrent();
    std::vector<std::string> urls_;
    std::vector<std::shared_ptr<ImageView>> imageViews_;
    std::shared_ptr<ScrollView> scrollView_;
    std::shared_ptr<PageControl> pageControl_;
    Color currentDotColor_ = Color::white();
    std::shared_ptr<Timer> timer_;
    std::weak_ptr<CarouselDelegate> delegate_;
    long current_ = 0;
};
using CarouselPtr = std::shared_ptr<Carousel>;
