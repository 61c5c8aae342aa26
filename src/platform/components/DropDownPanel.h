#pragma once
// DropDownPanel: a panel that drops down under a bar (the navigation bar,
// usually) and shows one view of the page's, a menu mostly, over a dimmed
// backdrop.
//
// Promises:
// - The page gives the view it shows (setContentView); the view keeps its own
//   frame inside the panel, whose bounds are the frame it is shown with.
// - showInView puts the panel into the host view, on top of the host's
//   subviews, with the frame given; it is open from that moment. hide() closes
//   it: it is no longer open at once, and it leaves its host when its animation
//   time has passed on the main run loop's clock, so a page that wants to act
//   once the panel is out of the way waits animationTime() seconds. Showing it
//   again while it closes keeps it where it is, open.
// - A tap on the backdrop (the panel outside its content) closes it.
// - dismissNow() takes it off at once, open or closing (a page that goes away).
// - The panel's default menu row, DropDownPanelMenuCell, draws an entry: a text
//   and a mark on the chosen one.
#include <memory>
#include <string>

#include "foundation/RunLoop.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"
#include "uikit/View.h"

class DropDownPanel : public View {
public:
    static constexpr double kDefaultAnimationTime = 0.3;

    DropDownPanel();
    ~DropDownPanel() override;

    void setContentView(const std::shared_ptr<View>& view);
    std::shared_ptr<View> contentView() const { return content_; }

    bool isOpen() const { return open_; }
    // Closing: hidden already, still in its host until the animation ends.
    bool isClosing() const { return closeTask_ != 0; }
    void showInView(const std::shared_ptr<View>& host, Rect frame);
    void hide();
    void dismissNow();

    double animationTime() const { return animationTime_; }
    void setAnimationTime(double seconds) { animationTime_ = seconds < 0 ? 0 : seconds; }

    bool handleTouch() override;
    std::string className() const override { return "DropDownPanel"; }
    std::string stateText() const override;

private:
    void cancelClose();
    std::shared_ptr<View> content_;
    bool open_ = false;
    double animationTime_ = kDefaultAnimationTime;
    RunLoop::TaskId closeTask_ = 0;
};
using DropDownPanelPtr = std::shared_ptr<DropDownPanel>;

// The panel's default menu row: the entry's text in `label`, and `selectedMark`
// (a check mark) shown on the chosen entry only.
class DropDownPanelMenuCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<Label> label;
    std::shared_ptr<ImageView> selectedMark;
    void setMarked(bool marked);
    bool marked() const { return selectedMark && !selectedMark->hidden(); }

    void layoutSubviews() override;
    std::string className() const override { return "DropDownPanelMenuCell"; }
};
