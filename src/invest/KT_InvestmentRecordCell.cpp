/*
 * Fills and lays out one row of the investor list. loadFromNib makes the three labels and the two
 * named margin constraints, and awakeFromNib gives those margins their screen-scaled size.
 * setInvest writes one record's texts and styles, and layoutSubviews places the labels using the
 * two margin constants as plain numbers. awakeFromNib dereferences the constraints that
 * loadFromNib made, so it can only run after it.
 */
#include "invest/KT_InvestmentRecordCell.h"

#include "foundation/Dates.h"
#include "ui/AdaptiveClass.h"

void KT_InvestmentRecordCell::loadFromNib(const std::string&) {
    userNameLabel = make<Label>(Rect());
    createDateLabel = make<Label>(Rect());
    successMoneyLabel = make<Label>(Rect());
    successMoneyLabel->setTextAlignment(TextAlignment::Right);
    for (auto& l : {userNameLabel, createDateLabel, successMoneyLabel}) contentView()->addSubview(l);
    yongHuMing_topMarginConstraint = std::make_shared<LayoutConstraint>("yongHuMing_topMarginConstraint", 0);
    shiJian_yongHuMingMarginConstraint = std::make_shared<LayoutConstraint>("shiJian_yongHuMingMarginConstraint", 0);
}

void KT_InvestmentRecordCell::awakeFromNib() {
    yongHuMing_topMarginConstraint->setConstant(AdaptiveClass::cellHeight(10));
    shiJian_yongHuMingMarginConstraint->setConstant(AdaptiveClass::cellHeight(10));
}

void KT_InvestmentRecordCell::setInvest(const Invest& record) {
    invest = record;
    userNameLabel->setText(record.username.stringValue());
    userNameLabel->setFont(AdaptiveClass::ultimateEditionBySize(16, false));
    userNameLabel->setTextColor(Color::rgb(51, 51, 51));
    // A record with no creation time gets an empty text, not the time from the last record the
    // reused cell showed.
    createDateLabel->setText(record.createDate ? Dates::formatMillis(*record.createDate, "yyyy-MM-dd HH:mm:ss") : "");
    createDateLabel->setFont(AdaptiveClass::ultimateEditionBySize(14, false));
    createDateLabel->setTextColor(Color::rgb(181, 181, 181));
    successMoneyLabel->setText(record.account.stringValue());
    successMoneyLabel->setFont(AdaptiveClass::ultimateEditionBySize(16, false));
    successMoneyLabel->setTextColor(Color::rgb(51, 51, 51));
}

void KT_InvestmentRecordCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // layoutSubviews can come before loadFromNib has made the labels, and then there is nothing to
    // place.
    if (!userNameLabel) return;
    Rect b = contentView()->bounds();
    const double line = AdaptiveClass::cellHeight(20);
    double y = yongHuMing_topMarginConstraint->constant;
    // Name and time stack in the left half. The name sits at the top margin. The time sits one
    // line height plus the second margin below it, and is 40 points wider than the name, for
    // example 200 against 160 in a 320-point content view.
    userNameLabel->setFrame(Rect(15, y, b.width() / 2, line));
    createDateLabel->setFrame(Rect(15, y + line + shiJian_yongHuMingMarginConstraint->constant, b.width() / 2 + 40, line));
    // The amount takes the right half less a 15-point edge and is centred vertically whatever the
    // margins are: in a row of height h, y = (h − line) / 2.
    successMoneyLabel->setFrame(Rect(b.width() / 2, (b.height() - line) / 2, b.width() / 2 - 15, line));
}
