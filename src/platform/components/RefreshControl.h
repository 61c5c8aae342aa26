#pragma once
// Pull-to-refresh header and load-more footer for scroll views (tables mostly).
//
// Both are subviews of their scroll view, so the outline shows them and the driver
// finds them with of(scrollView): the header sits above the content (y = -height),
// the footer right below it (y = contentSize.height; it follows the content size
// whenever its state changes or it is laid out).
//
// A user's pull (pull(), what the driver does) begins refreshing: the state
// becomes refreshing and the action runs at once, on the caller's turn. While
// refreshing, further pulls do nothing until endRefreshing(). A hidden component
// cannot be pulled (pull() answers false), which is how pages switch the footer
// off when the last page was short. The footer also has a no-more-data state in
// which pulls do nothing until resetNoMoreData() or endRefreshing().
//
// Attaching a second header (or footer) to a scroll view replaces the first. The
// action should capture its page weakly: the scroll view owns the component.
#include <functional>
#include <memory>
#include <string>

#include "uikit/Label.h"
#include "uikit/ScrollView.h"
#include "uikit/View.h"

class RefreshComponent : public View {
public:
    enum class State { Idle, Refreshing, NoMoreData };

    // Runs the action (state refreshing); does nothing while already refreshing.
    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return state_ == State::Refreshing; }
    State state() const { return state_; }
    // A user's pull; false when nothing happened (hidden, already refreshing, no more data).
    bool pull();

    const void* target() const { return target_; }
    const std::string& action() const { return action_; }
    std::shared_ptr<Label> stateLabel() const { return label_; }
    // The scroll view it is attached to.
    std::shared_ptr<ScrollView> scrollView() const;

    std::string stateText() const override;
    void layoutSubviews() override;
    void didMake() override;

protected:
    RefreshComponent(double height, const void* target, std::string action, std::function<void()> fn);
    void setState(State s);
    virtual std::string textForState(State s) const = 0;
    virtual void place() = 0;  // puts itself where it belongs in the scroll view
    double height_;

private:
    State state_ = State::Idle;
    const void* target_;
    std::string action_;
    std::function<void()> fn_;
    std::shared_ptr<Label> label_;
    bool layingOut_ = false;
};

class RefreshHeader : public RefreshComponent {
public:
    static constexpr double kHeight = 54;
    static std::shared_ptr<RefreshHeader> attach(const std::shared_ptr<ScrollView>& sv, const void* target,
                                                 std::string action, std::function<void()> fn);
    static std::shared_ptr<RefreshHeader> of(const std::shared_ptr<View>& scrollView);
    bool pullDown() { return pull(); }

    std::string className() const override { return "RefreshHeader"; }

    RefreshHeader(const void* target, std::string action, std::function<void()> fn);  // use attach()
protected:
    std::string textForState(State s) const override;
    void place() override;
};

class RefreshFooter : public RefreshComponent {
public:
    static constexpr double kHeight = 44;
    static std::shared_ptr<RefreshFooter> attach(const std::shared_ptr<ScrollView>& sv, const void* target,
                                                 std::string action, std::function<void()> fn);
    static std::shared_ptr<RefreshFooter> of(const std::shared_ptr<View>& scrollView);
    bool pullUp() { return pull(); }
    // The list has nothing more: pulls do nothing until reset.
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
    // The footer reads "tap to load more": a tap is a pull.
    bool handleTouch() override { return pull(); }
    // While it shows, its list's bottom inset holds it, so that the list scrolls
    // far enough to show it (and a finger reaches it) under the last row.
    void setHidden(bool hidden) override;

    std::string className() const override { return "RefreshFooter"; }

    RefreshFooter(const void* target, std::string action, std::function<void()> fn);  // use attach()
protected:
    std::string textForState(State s) const override;
    void place() override;
    void didMoveToSuperview() override;

private:
    // Gives its height to the bottom inset of the list it shows under, and takes
    // it back from a list it left or when hidden.
    void holdInset();
    std::weak_ptr<ScrollView> insetHolder_;
};

using RefreshHeaderPtr = std::shared_ptr<RefreshHeader>;
using RefreshFooterPtr = std::shared_ptr<RefreshFooter>;
