/*
 * Shows pictures loaded by URL one page at a time in a paging scroll view, advances them on a
 * repeating timer, and reports taps on the current picture. didMake builds the scroll view and
 * page dots and then calls rebuild. rebuild replaces the image views, goes back to index 0, lays
 * out, shows the page and restarts the timer. turn and scrollToIndex both move current_ and go
 * through showCurrent, which updates the dot and the scroll offset together. The timer holds the
 * carousel only weakly.
 */
#include "Carousel.h"

#include <cstdio>

#include "foundation/Text.h"

// Only the URLs are stored here; the scroll view and page control exist from didMake on, so
// setters that touch them must not run before it.
Carousel::Carousel(Rect frame, std::vector<std::string> imageURLs) : View(frame), urls_(std::move(imageURLs)) {}

void Carousel::didMake() {
    View::didMake();
    scrollView_ = make<ScrollView>(bounds());
    scrollView_->pagingEnabled = true;
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->setUserInteractionEnabled(false);  // taps go to the carousel itself
    addSubview(scrollView_);
    pageControl_ = make<PageControl>();
    pageControl_->hidesForSinglePage = true;
    pageControl_->setUserInteractionEnabled(false);
    addSubview(pageControl_);
    rebuild();
}

Carousel::~Carousel() {
    // The timer's callback also stops itself once the carousel is gone, but invalidating here
    // stops it at once.
    if (timer_) timer_->invalidate();
}

void Carousel::setImageURLStringsGroup(std::vector<std::string> urls) {
    urls_ = std::move(urls);
    rebuild();
}

void Carousel::setCurrentPageDotColor(Color c) {
    currentDotColor_ = c;
    pageControl_->currentPageIndicatorTintColor = c;
}

void Carousel::rebuild() {
    // Old views leave the scroll view first, so replacing three pictures with two leaves exactly
    // two image views.
    for (auto& v : imageViews_) v->removeFromSuperview();
    imageViews_.clear();
    for (const auto& url : urls_) {
        auto iv = make<ImageView>(Rect());
        iv->setContentMode(ContentMode::ScaleAspectFill);
        iv->setClipsToBounds(true);
        iv->setImageWithURL(url, placeholderImage);
        scrollView_->addSubview(iv);
        imageViews_.push_back(iv);
    }
    current_ = 0;
    pageControl_->numberOfPages = (long)urls_.size();
    // Hidden for zero or one URL, or when the style is None.
    pageControl_->setHidden(urls_.size() <= 1 || pageControlStyle == PageControlStyle::None);
    layoutSubviews();
    showCurrent();
    startTimer();
}

void Carousel::startTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    // With autoScroll off or fewer than two URLs, timer_ stays null and isTurning() reports false.
    if (!autoScroll || urls_.size() < 2) return;
    // The callback captures only a weak pointer, so the repeating timer never keeps the carousel
    // alive; after the carousel goes, the next fire invalidates the timer.
    std::weak_ptr<Carousel> weak = std::static_pointer_cast<Carousel>(shared_from_this());
    timer_ = Timer::scheduled(autoScrollTimeInterval, true, [weak](Timer& t) {
        if (auto self = weak.lock()) self->turn();
        else t.invalidate();
    });
}

void Carousel::turn() {
    if (urls_.empty()) return;
    // Wraps around: with 3 URLs and current_ 2, (2 + 1) % 3 gives 0.
    current_ = (current_ + 1) % (long)urls_.size();
    showCurrent();
}

void Carousel::scrollToIndex(long index) {
    if (index < 0 || index >= (long)urls_.size()) return;
    current_ = index;
    showCurrent();
    // A user's swipe restarts the count, as the phone's carousel does.
    startTimer();
}

void Carousel::showCurrent() {
    pageControl_->currentPage = current_;
    scrollView_->setContentOffset(Point{frame().width() * current_, 0});
}

void Carousel::layoutSubviews() {
    Rect b = bounds();
    scrollView_->setFrame(b);
    scrollView_->setContentSize(Size{b.width() * imageViews_.size(), b.height()});
    for (size_t i = 0; i < imageViews_.size(); ++i) imageViews_[i]->setFrame(Rect(b.width() * i, 0, b.width(), b.height()));
    // Dots take 16 points each. With a width of 320 and 5 pictures, dotsWidth is 80, so Right
    // gives x = 320 - 80 - 10 = 230 and Center gives (320 - 80) / 2 = 120.
    double dotsWidth = 16.0 * urls_.size();
    double x = pageControlAliment == PageControlAlignment::Right ? b.width() - dotsWidth - 10 : (b.width() - dotsWidth) / 2;
    pageControl_->setFrame(Rect(x, b.height() - 20, dotsWidth, 10));
    // Applied again after the content size changes, so the current page stays in view after a
    // resize.
    scrollView_->setContentOffset(Point{b.width() * current_, 0});
}

bool Carousel::handleTouch() {
    if (!userInteractionEnabled() || urls_.empty()) return false;
    // Holds the carousel alive while the delegate and the callback run, since either may remove or
    // release it.
    auto keep = shared_from_this();
    long index = current_;
    if (auto d = delegate()) d->didSelectItemAtIndex(*this, index);
    if (clickItemOperationBlock) clickItemOperationBlock(index);
    return true;
}

std::string Carousel::stateText() const {
    char buf[64];
    // The index is shown 1-based; with no URLs the text reads "picture 0 of 0".
    std::snprintf(buf, sizeof buf, "picture %ld of %zu", urls_.empty() ? 0 : current_ + 1, urls_.size());
    std::string s = buf;
    if (current_ < (long)urls_.size()) s += " url=" + text::quoted(urls_[current_]);
    return s;
}
