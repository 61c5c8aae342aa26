/*
 * Builds and lays out a tab container: a strip of equal-width title buttons with a slider, over a
 * paging scroll view whose pages each hold one given view. didMake creates the parts once.
 * layoutSubviews sizes them from the bounds and then calls refresh. refresh applies the look and
 * the selection: colours, title scaling, which page is visible, where the slider sits and the
 * scroll offset. A title tap or a swipe goes through personSelects to selectPage and then refresh,
 * and only personSelects fires onPageChange.
 */
#include "PagedTabs.h"

#include <algorithm>

#include "foundation/Text.h"
#include "uikit/Graphics.h"

PagedTabs::PagedTabs(Rect frame, std::vector<std::shared_ptr<View>> views, std::vector<std::string> titles, Look look)
    : View(frame), look_(look), views_(std::move(views)), titles_(std::move(titles)) {
    // Resizing also drops titles beyond the view count, so titles_, buttons_ and pageViews_ all
    // share the same index range.
    titles_.resize(views_.size());  // a title per page; missing titles are blank
}

void PagedTabs::didMake() {
    View::didMake();
    strip_ = make<View>();
    pages_ = make<ScrollView>();
    pages_->pagingEnabled = true;
    pages_->showsHorizontalScrollIndicator = false;
    pages_->bounces = false;
    for (size_t i = 0; i < views_.size(); ++i) {
        auto button = make<Button>(ButtonType::Custom);
        button->setTitle(titles_[i]);
        // The button's action holds the container only weakly, so the button (a subview of the
        // container) does not keep it alive, and a tap after it is gone does nothing.
        std::weak_ptr<PagedTabs> weak = std::static_pointer_cast<PagedTabs>(shared_from_this());
        button->addTarget(this, "titleTapped:", [weak, i](Control&) {
            if (auto self = weak.lock()) self->personSelects((long)i);
        });
        buttons_.push_back(button);
        strip_->addSubview(button);

        auto page = make<View>();
        page->setClipsToBounds(true);
        // A null view still gets an empty page, so page indexes stay aligned with the titles.
        if (views_[i]) page->addSubview(views_[i]);
        pageViews_.push_back(page);
        pages_->addSubview(page);
    }
    // Added after the buttons, so the slider lies above them in the strip.
    slider_ = make<View>();
    strip_->addSubview(slider_);
    addSubview(pages_);
    // The strip is added after the pages, so it sits above them.
    addSubview(strip_);
    layoutSubviews();
}

void PagedTabs::setFrame(Rect frame) {
    View::setFrame(frame);
    layoutSubviews();
}

void PagedTabs::layoutSubviews() {
    if (!strip_) return;  // not made yet
    const double w = bounds().width();
    // The strip takes at most the whole height; a 30-point-high container with stripHeight 44 gets
    // a 30-point strip, and the max below keeps the pages at 0 instead of -14.
    const double stripHeight = std::min(look_.stripHeight, bounds().height());
    const double pageHeight = std::max(0.0, bounds().height() - stripHeight);
    strip_->setFrame(Rect(0, 0, w, stripHeight));
    pages_->setFrame(Rect(0, stripHeight, w, pageHeight));
    // One page width per view: 3 views in a 320-wide frame give 960 points of content.
    pages_->setContentSize(Size{w * (double)views_.size(), pageHeight});
    // With no views the width is 0 rather than a division by zero.
    const double titleWidth = views_.empty() ? 0 : w / (double)views_.size();
    for (size_t i = 0; i < views_.size(); ++i) {
        buttons_[i]->setFrame(Rect(titleWidth * (double)i, 0, titleWidth, stripHeight));
        pageViews_[i]->setFrame(Rect(w * (double)i, 0, w, pageHeight));
        if (views_[i]) views_[i]->setFrame(Rect(0, 0, w, pageHeight));
    }
    // refresh comes after the frames are set because the slider and the content offset read the
    // button frames and scroll bounds just assigned.
    refresh();
}

void PagedTabs::refresh() {
    strip_->setBackgroundColor(look_.stripBackground);
    slider_->setBackgroundColor(look_.sliderColor);
    const Font font = Font::system(look_.titleFontSize);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        bool on = (long)i == selected_;
        auto& b = buttons_[i];
        b->titleLabel()->setFont(font);
        b->setTitleColor(on ? look_.selectedTitleColor : look_.titleColor);
        b->setSelected(on);
        b->setTransform(on && look_.scalesSelectedTitle ? Transform::scale(look_.selectedTitleScale, look_.selectedTitleScale)
                                                        : Transform::identity());
        pageViews_[i]->setHidden(!on);
    }
    // With no views selected_ is still 0, so this range check skips the slider and offset.
    if (selected_ >= 0 && (size_t)selected_ < buttons_.size()) {
        Rect title = buttons_[(size_t)selected_]->frame();
        // The slider is as wide as the title's text, capped at the button's width; a 100-wide
        // button with 60-wide text gets a 60-wide slider centred on the button's midX.
        double textWidth = std::min(title.width(), TextMetrics::width(titles_[(size_t)selected_], font));
        double textBottom = title.midY() + font.lineHeight() / 2;
        // The text is taken to be centred vertically in its button; the slider goes titleSliderGap
        // below it but is pulled up so it never runs past the strip's bottom.
        double y = std::min(textBottom + look_.titleSliderGap, strip_->bounds().height() - look_.sliderHeight);
        slider_->setFrame(Rect(title.midX() - textWidth / 2, y, textWidth, look_.sliderHeight));
        // Pages lie one scroll-view width apart, so page 2 of a 320-wide view scrolls to x 640.
        pages_->setContentOffset(Point{pages_->bounds().width() * (double)selected_, 0});
    }
}

void PagedTabs::selectPage(long index) {
    // The same index is not skipped here: it refreshes again, and no onPageChange is fired.
    if (index < 0 || index >= pageCount()) return;
    selected_ = index;
    refresh();
}

void PagedTabs::personSelects(long index) {
    // The shown index returns early, so tapping the shown title neither refreshes nor fires
    // onPageChange.
    if (index < 0 || index >= pageCount() || index == selected_) return;
    auto keep = shared_from_this();  // a page change may change the view tree
    selectPage(index);
    if (onPageChange) onPageChange(index);
}

bool PagedTabs::swipe(int direction) {
    // Only the sign of direction counts; 0 is turned away on the next line.
    long target = selected_ + (direction > 0 ? 1 : -1);
    if (direction == 0 || target < 0 || target >= pageCount()) return false;
    personSelects(target);
    return true;
}

std::string PagedTabs::stateText() const {
    // Counts from 1, for example page 2/3 followed by the quoted title.
    std::string s = "page " + std::to_string(selected_ + 1) + "/" + std::to_string(pageCount());
    if (selected_ >= 0 && (size_t)selected_ < titles_.size()) {
        s += ' ';
        s += text::quoted(titles_[(size_t)selected_]);
    }
    return s;
}
