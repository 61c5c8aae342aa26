#pragma once
// PagedTabs: a paged container with a tab strip. Child views sit side by side in
// a paging scroll view under a strip of their titles; a slider under the
// selected title marks the page shown. Tapping a title, or swiping the pages,
// shows another page.
//
// What it promises:
// - The views are given once, with their titles, in tab order; the container
//   owns them (each inside a page of the scroll view, sized to that page).
//   Page 0 shows first.
// - One page shows at a time: the pages not shown are hidden, so a person (and
//   the driver) only reaches the one on screen. Showing a page reloads nothing.
// - The strip: one button per title, equal widths, in the title colour and size;
//   the selected one in the selected colour (scaled up when the look asks for
//   it); the slider under it, `sliderHeight` high and `titleSliderGap` below the
//   title's text.
// - onPageChange runs when a person brings another page on screen (not when the
//   same page is tapped again, nor for selectPage called in code).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uikit/Button.h"
#include "uikit/ScrollView.h"
#include "uikit/View.h"

// The look of a PagedTabs, as its page sets it.
struct PagedTabsLook {
    // Animations: titles that move along with the pages, the selected title
    // scaled up, a slider that follows the swipe. Recorded; the headless
    // container changes pages at once.
    bool titlesFollowPages = false;
    bool scalesSelectedTitle = false;
    bool sliderFollowsSwipe = false;
    Color stripBackground = Color::white();
    Color sliderColor = Color::rgb(255, 127, 0);
    Color titleColor = Color::black();
    Color selectedTitleColor = Color::rgb(255, 127, 0);
    double titleFontSize = 15;
    double titleSliderGap = 2;
    double sliderHeight = 2;
    double stripHeight = 44;
    double selectedTitleScale = 1.1;  // when scalesSelectedTitle
};

class PagedTabs : public View {
public:
    using Look = PagedTabsLook;

    PagedTabs(Rect frame, std::vector<std::shared_ptr<View>> views, std::vector<std::string> titles, Look look = Look());
    void didMake() override;

    const Look& look() const { return look_; }
    long pageCount() const { return (long)views_.size(); }
    const std::vector<std::string>& titles() const { return titles_; }
    const std::vector<std::shared_ptr<View>>& views() const { return views_; }

    long selectedIndex() const { return selected_; }
    // Shows the page (out-of-range indexes do nothing).
    void selectPage(long index);
    // A person's swipe across the pages: +1 the next page, -1 the previous one;
    // false when there is none that way.
    bool swipe(int direction);
    std::function<void(long index)> onPageChange;

    // The parts, for the outline and tests.
    std::shared_ptr<View> strip() const { return strip_; }
    const std::vector<std::shared_ptr<Button>>& titleButtons() const { return buttons_; }
    std::shared_ptr<View> slider() const { return slider_; }
    std::shared_ptr<ScrollView> pagesView() const { return pages_; }

    void setFrame(Rect frame) override;
    void layoutSubviews() override;
    std::string className() const override { return "PagedTabs"; }
    std::string stateText() const override;

private:
    void personSelects(long index);
    void refresh();
    Look look_;
    std::vector<std::shared_ptr<View>> views_;
    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<View>> pageViews_;  // one holder per page, in the scroll view
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<View> strip_;
    std::shared_ptr<View> slider_;
    std::shared_ptr<ScrollView> pages_;
    long selected_ = 0;
};
using PagedTabsPtr = std::shared_ptr<PagedTabs>;
