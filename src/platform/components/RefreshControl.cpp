/*
 * Pull-to-refresh header and load-more footer sharing one state machine in RefreshComponent: pull
 * starts refreshing from idle, beginRefreshing updates the label and runs the action, and
 * endRefreshing returns to idle. Subclasses supply the label texts and place, which layoutSubviews
 * calls to position the component against its scroll view. attach keeps at most one component of
 * each kind per scroll view, and of finds it again. While shown, the footer adds its height to the
 * scroll view's bottom inset and remembers which scroll view holds it.
 */
#include "RefreshControl.h"

RefreshComponent::RefreshComponent(double height, const void* target, std::string action, std::function<void()> fn)
    : height_(height), target_(target), action_(std::move(action)), fn_(std::move(fn)) {}

void RefreshComponent::didMake() {
    label_ = make<Label>();
    label_->setFont(Font::boldSystem(14));
    label_->setTextColor(Color::rgb(90, 90, 90));
    label_->setTextAlignment(TextAlignment::Center);
    // setState and layoutSubviews both use label_, which is set only here.
    label_->setText(textForState(state_));
    addSubview(label_);
    setBackgroundColor(Color::clear());
}

// Null unless the superview is a ScrollView.
std::shared_ptr<ScrollView> RefreshComponent::scrollView() const { return as<ScrollView>(superview()); }

void RefreshComponent::setState(State s) {
    state_ = s;
    label_->setText(textForState(s));
    layoutSubviews();
}

void RefreshComponent::beginRefreshing() {
    if (state_ == State::Refreshing) return;
    setState(State::Refreshing);
    if (!fn_) return;
    // The action may detach or replace this component (a page reloading itself):
    // keep both alive until it returns.
    auto keep = shared_from_this();
    auto fn = fn_;
    fn();
}

void RefreshComponent::endRefreshing() {
    if (state_ == State::Idle) {
        layoutSubviews();  // the content may have grown meanwhile
        return;
    }
    setState(State::Idle);
}

bool RefreshComponent::pull() {
    // A pull is refused while hidden, while refreshing and in no-more-data; this is the false the
    // caller sees.
    if (hidden() || state_ != State::Idle) return false;
    beginRefreshing();
    return true;
}

std::string RefreshComponent::stateText() const {
    switch (state_) {
        case State::Idle: return "idle";
        case State::Refreshing: return "refreshing";
        case State::NoMoreData: return "no more data";
    }
    // Reached only for a value outside the enum.
    return "";
}

void RefreshComponent::layoutSubviews() {
    // setFrame may lay out again; once is enough.
    if (layingOut_) return;
    layingOut_ = true;
    place();
    // The label spans the component's width at its fixed height.
    label_->setFrame(Rect(0, 0, frame().width(), height_));
    layingOut_ = false;
}

namespace {
template <typename T>
std::shared_ptr<T> findIn(const std::shared_ptr<View>& scrollView) {
    if (!scrollView) return nullptr;
    for (const auto& v : scrollView->subviews())
        if (auto found = as<T>(v)) return found;
    return nullptr;
}

template <typename T>
std::shared_ptr<T> attachTo(const std::shared_ptr<ScrollView>& sv, const void* target, std::string action,
                            std::function<void()> fn) {
    // Without a scroll view the component is still made and returned, only unattached.
    auto component = make<T>(target, std::move(action), std::move(fn));
    if (!sv) return component;
    // The older component of the same kind is removed before the new one is added, so there is
    // never more than one.
    if (auto old = findIn<T>(sv)) old->removeFromSuperview();
    sv->addSubview(component);
    // Laid out at once, so it takes its place from the scroll view's current width and content
    // size.
    component->layoutSubviews();
    return component;
}
}  // namespace

// Header

RefreshHeader::RefreshHeader(const void* target, std::string action, std::function<void()> fn)
    : RefreshComponent(kHeight, target, std::move(action), std::move(fn)) {}

std::shared_ptr<RefreshHeader> RefreshHeader::attach(const std::shared_ptr<ScrollView>& sv, const void* target,
                                                     std::string action, std::function<void()> fn) {
    return attachTo<RefreshHeader>(sv, target, std::move(action), std::move(fn));
}

std::shared_ptr<RefreshHeader> RefreshHeader::of(const std::shared_ptr<View>& scrollView) {
    return findIn<RefreshHeader>(scrollView);
}

std::string RefreshHeader::textForState(State s) const {
    return s == State::Refreshing ? "正在刷新数据中..." : "下拉可以刷新";
}

void RefreshHeader::place() {
    auto sv = scrollView();
    double width = sv ? sv->frame().width() : frame().width();
    // Sits above the content: a 54-point header gets y = -54.
    setFrame(Rect(0, -height_, width, height_));
}

// Footer

RefreshFooter::RefreshFooter(const void* target, std::string action, std::function<void()> fn)
    : RefreshComponent(kHeight, target, std::move(action), std::move(fn)) {}

std::shared_ptr<RefreshFooter> RefreshFooter::attach(const std::shared_ptr<ScrollView>& sv, const void* target,
                                                     std::string action, std::function<void()> fn) {
    return attachTo<RefreshFooter>(sv, target, std::move(action), std::move(fn));
}

std::shared_ptr<RefreshFooter> RefreshFooter::of(const std::shared_ptr<View>& scrollView) {
    return findIn<RefreshFooter>(scrollView);
}

void RefreshFooter::endRefreshingWithNoMoreData() { setState(State::NoMoreData); }

// Leaves only the no-more-data state; an idle or refreshing footer stays as it is.
void RefreshFooter::resetNoMoreData() {
    if (state() == State::NoMoreData) setState(State::Idle);
}

std::string RefreshFooter::textForState(State s) const {
    switch (s) {
        case State::Idle: return "点击或上拉加载更多";
        case State::Refreshing: return "正在加载更多的数据...";
        case State::NoMoreData: return "已经全部加载完毕";
    }
    return "";
}

void RefreshFooter::setHidden(bool hidden) {
    View::setHidden(hidden);
    // Hiding gives the inset back, and showing takes it again.
    holdInset();
}

// When the footer moves to another scroll view, the inset moves with it.
void RefreshFooter::didMoveToSuperview() { holdInset(); }

void RefreshFooter::holdInset() {
    // now is the scroll view that should hold the inset: none while hidden or outside a scroll
    // view.
    auto now = hidden() ? nullptr : scrollView();
    auto held = insetHolder_.lock();
    // The same holder means nothing changes, so repeated calls never add the height twice.
    if (now == held) return;
    if (held) {
        held->contentInset.bottom -= height_;
        held->setContentSize(held->contentSize());  // an offset past the new end comes back to it
    }
    if (now) now->contentInset.bottom += height_;
    insetHolder_ = now;
}

void RefreshFooter::place() {
    auto sv = scrollView();
    double width = sv ? sv->frame().width() : frame().width();
    // Sits right under the content: with contentSize.height 800 the footer sits at y 800.
    double top = sv ? sv->contentSize().height : frame().y();
    setFrame(Rect(0, top, width, height_));
}
