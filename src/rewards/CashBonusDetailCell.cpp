#include "rewards/CashBonusDetailCell.h"

#include "foundation/Format.h"
#include "ui/FigureLayout.h"
#include "ui/PageLook.h"
#include "ui/TTCategory.h"
#include "ui/RecordText.h"
#include "uikit/Screen.h"

namespace {
const Color kOrange = PageLook::olderFigureAccent();
}

void CashBonusDetailCell::didMake() {
    TableViewCell::didMake();
    const double W = Screen::width();
    selectionStyle = TableViewCellSelectionStyle::None;
    leftImageView = make<ImageView>(Rect(10, 7, 16, 16));
    leftImageView->setImage(Image::named("dot.png"));
    investAwardLabel = make<Label>(Rect(36, 0, 150, 30));
    investAwardLabel->setFont(Font::system(15));
    investAwardLabel->setTextColor(kOrange);
    // The time label starts 10 left of the middle and is half the screen wide, so it ends 10 short
    // of the right edge. On a 375-wide screen it spans 177.5 to 365.
    rechargeDateLabel = make<Label>(Rect(W / 2 - 10, 0, W / 2, 30));
    rechargeDateLabel->setFont(Font::system(13));
    rechargeDateLabel->setTextAlignment(TextAlignment::Right);
    rechargeDateLabel->setAlpha(0.5);

    // The panel is the screen less 10 on each side, so 355 on a 375-wide screen. It is clamped at
    // zero so that a narrow width never gives a negative size.
    const double panelWidth = std::max(0.0, W - 20);
    moneyRewardImage = make<ImageView>(Rect(10, 30, panelWidth, 28));
    moneyRewardImage->setImage(Image::named("input_top.png"));
    moneyRewardImage->setUserInteractionEnabled(true);
    moneyRewardLabel = make<Label>(Rect(10, 0, 100, 28));
    moneyRewardLabel->setFont(Font::boldSystem(15));
    moneyRewardLabel->setTextColor(kOrange);
    // The remark starts at 110 inside the panel and ends 10 short of its right edge. In a 355-wide
    // panel it is 235 wide and ends at 345.
    remarkLabel = make<Label>(Rect(110, 0, std::max(0.0, panelWidth - 120), 28));
    remarkLabel->setFont(Font::system(13));
    remarkLabel->setTextAlignment(TextAlignment::Right);
    remarkLabel->setAlpha(0.5);
    moneyRewardImage->addSubview(moneyRewardLabel);
    moneyRewardImage->addSubview(remarkLabel);

    contentView()->addSubview(leftImageView);
    contentView()->addSubview(investAwardLabel);
    contentView()->addSubview(rechargeDateLabel);
    contentView()->addSubview(moneyRewardImage);
}

// Tag removal is left to the shared record text rule, so this row strips tags the same way the
// shared record row does.
std::string CashBonusDetailCell::handleStringWithString(const std::string& text) {
    return RecordText::withoutTags(text);
}

void CashBonusDetailCell::setCashBonusModel(const CashBonusModel& model) {
    cashBonusModel = model;
    investAwardLabel->setText(RecordText::plain(model.typeShow));
    rechargeDateLabel->setText(RecordText::date(model.createDate, RecordText::kSecond));
    moneyRewardLabel->setText(format("￥%@", model.money));
    // The remark is made plain first, then has its tags removed.
    remarkLabel->setText(handleStringWithString(RecordText::plain(model.remark)));
    // The amount and the remark share their line, the amount whole.
    FigureLayout::shareLine(*moneyRewardLabel, *remarkLabel, 10, width(*moneyRewardImage) - 10, 110, 0, 28);
}
