/*
 * Holds one content view over a dimmed background and shows it inside a host view. showInView
 * inserts or raises the panel and marks it open. hide marks it closed at once and schedules its
 * removal on the main run loop after animationTime_. closeTask_ tracks that pending removal so
 * that showing again, dismissNow and the destructor can cancel it. DropDownPanelMenuCell lays out
 * an entry's label with a check mark at the right.
 */
#include "DropDownPanel.h"

#include "IconFont.h"

DropDownPanel::DropDownPanel() {
    setBackgroundColor(Color::black().withAlpha(0.3));
}

// Drops any removal still pending on the run loop.
DropDownPanel::~DropDownPanel() { cancelClose(); }

void DropDownPanel::setContentView(const std::shared_ptr<View>& view) {
    if (content_ == view) return;
    // The old content is detached only while it is still this panel's subview, so a view moved
    // elsewhere stays put.
    if (content_ && content_->superview().get() == this) content_->removeFromSuperview();
    content_ = view;
    if (content_) addSubview(content_);
}

void DropDownPanel::cancelClose() {
    if (closeTask_ != 0) RunLoop::main().cancel(closeTask_);
    closeTask_ = 0;
}

void DropDownPanel::showInView(const std::shared_ptr<View>& host, Rect frame) {
    if (!host) return;
    // Showing during a close cancels the removal, so the panel stays where it is.
    cancelClose();
    setFrame(frame);
    if (content_ && content_->superview().get() != this) addSubview(content_);
    // Already in the host: it is raised instead of being removed and added again.
    if (superview() != host) {
        removeFromSuperview();
        host->addSubview(self());
    } else {
        host->bringSubviewToFront(self());
    }
    setHidden(false);
    open_ = true;
}

void DropDownPanel::hide() {
    if (!open_) return;
    open_ = false;
    // Outside any host, no removal is scheduled and the state reads "closed".
    if (!superview()) return;
    std::weak_ptr<View> weak = self();
    closeTask_ = RunLoop::main().after(animationTime_, [weak] {
        auto panel = std::static_pointer_cast<DropDownPanel>(weak.lock());
        if (!panel) return;
        // Cleared before removal so isClosing() is false afterwards.
        panel->closeTask_ = 0;
        panel->removeFromSuperview();
    });
}

void DropDownPanel::dismissNow() {
    cancelClose();
    open_ = false;
    removeFromSuperview();
}

bool DropDownPanel::handleTouch() {
    // A closed panel declines taps, leaving them to other views.
    if (!open_) return false;
    hide();
    return true;
}

std::string DropDownPanel::stateText() const {
    return open_ ? "open" : (closeTask_ != 0 ? "closing" : "closed");
}

void DropDownPanelMenuCell::didMake() {
    TableViewCell::didMake();
    label = make<Label>();
    label->setTextColor(Color::white());
    label->setFont(Font::system(15));
    selectedMark = make<ImageView>(Rect(0, 0, 16, 16));
    selectedMark->setImage(IconFont::imageWithIcon("fa-check", std::nullopt, Color::white(), Size{16, 16}));
    selectedMark->setHidden(true);
    setBackgroundColor(Color::clear());
    contentView()->setBackgroundColor(Color::clear());
    contentView()->addSubview(label);
    contentView()->addSubview(selectedMark);
}

void DropDownPanelMenuCell::setMarked(bool marked) { selectedMark->setHidden(!marked); }

void DropDownPanelMenuCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Nothing to place until didMake has created the subviews.
    if (!label) return;
    const Rect b = contentView()->bounds();
    // The 16×16 mark sits 15 points from the right edge, centred vertically. The label starts at
    // 15, so a 320-wide row gives it 320 - 51 = 269 points.
    selectedMark->setFrame(Rect(b.width() - 16 - 15, (b.height() - 16) / 2, 16, 16));
    label->setFrame(Rect(15, 0, std::max(0.0, b.width() - 15 - 16 - 20), b.height()));
}
