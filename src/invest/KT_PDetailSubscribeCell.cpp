/*
 * Builds the action-button row in code: loadFromNib makes the button and two gap constraints at
 * zero, awakeFromNib styles the button and sets both gaps to cellHeight(10), and layoutSubviews
 * frames the button between those gaps.
 */
#include "invest/KT_PDetailSubscribeCell.h"

#include "ui/AdaptiveClass.h"
#include "ui/PageLook.h"

// The 20 covers the two cellHeight(10) gaps set in awakeFromNib, so the button is left about
// cellHeight(48) of height.
double KT_PDetailSubscribeCell::getKT_PDetailSubscribeCell() {
    return AdaptiveClass::cellHeight(20) + AdaptiveClass::cellHeight(48);
}

void KT_PDetailSubscribeCell::loadFromNib(const std::string&) {
    subscribeBtn = make<Button>(Rect(), ButtonType::Custom);
    contentView()->addSubview(subscribeBtn);
    // Both gaps start at zero; awakeFromNib gives them their real constants, so it has to run
    // after this.
    btnTopConstraint = std::make_shared<LayoutConstraint>("btnTopConstraint", 0);
    btnBottomConstraint = std::make_shared<LayoutConstraint>("btnBottomConstraint", 0);
}

void KT_PDetailSubscribeCell::awakeFromNib() {
    contentView()->setBackgroundColor(Color::rgb(245, 245, 245));
    subscribeBtn->layer().cornerRadius = AdaptiveClass::cellHeight(10);
    subscribeBtn->setClipsToBounds(true);
    subscribeBtn->titleLabel()->setFont(AdaptiveClass::ultimateEditionBySize(18, false));
    subscribeBtn->setTitleColor(Color::white());
    subscribeBtn->setBackgroundColor(PageLook::liveAccent());
    btnTopConstraint->setConstant(AdaptiveClass::cellHeight(10));
    btnBottomConstraint->setConstant(AdaptiveClass::cellHeight(10));
}

void KT_PDetailSubscribeCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!subscribeBtn) return;
    Rect b = contentView()->bounds();
    if (!laidOutFor_.changed({b.width(), b.height(), btnTopConstraint->constant, btnBottomConstraint->constant})) return;
    const double top = btnTopConstraint->constant;
    // The button keeps 20 points on each side: in a 375-wide row it is 335 wide, and as tall as
    // the row less both gaps.
    subscribeBtn->setFrame(Rect(20, top, b.width() - 40, b.height() - top - btnBottomConstraint->constant));
}
