#pragma once
#include <memory>

#include "View.h"

class ScrollView;
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
};

class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(Rect frame);

    Size contentSize() const { return contentSize_; }
    // A content that shrank past the offset pulls the offset back to its end (as
    // the phone's lists do when a reload brings fewer rows): what shows is content.
    void setContentSize(Size s);
    Point contentOffset() const { return bounds().origin; }
    virtual void setContentOffset(Point p, bool animated = false);
    EdgeInsets contentInset;
    bool pagingEnabled = false;
    bool scrollEnabled = true;
    bool bounces = true;
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    void setScrollDelegate(const std::shared_ptr<ScrollViewDelegate>& d) { sdelegate_ = d; }
    std::shared_ptr<ScrollViewDelegate> scrollDelegate() const { return sdelegate_.lock(); }
    void scrollRectToVisible(Rect r, bool animated = false);
    // The part of contentInset that the bars over the list add (a page's automatic
    // adjustment, set by its navigation controller): a new adjustment replaces the
    // last one and keeps what the page set itself. A list resting at its top stays
    // at its top.
    EdgeInsets barInsets() const { return barInsets_; }
    void setBarInsets(double top, double bottom);

    std::string className() const override { return "ScrollView"; }
    std::string stateText() const override;

private:
    Size contentSize_;
    EdgeInsets barInsets_;
    std::weak_ptr<ScrollViewDelegate> sdelegate_;
};
using ScrollViewPtr = std::shared_ptr<ScrollView>;
