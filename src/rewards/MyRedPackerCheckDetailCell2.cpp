/*
 * Lays out and fills one ledger row. didMake adds the bullet, the kind, the time and the panel;
 * building the panel also builds its picture, amount label and number label inside it.
 * setCheckDetailModel sets every text from a MyRedPackerCheckDetailModel and fits the amount label
 * to its text. A reused row therefore shows nothing of the previous entry.
 */
#include "rewards/MyRedPackerCheckDetailCell2.h"

#include "foundation/Format.h"
#include "ui/FigureLayout.h"
#include "ui/PageLook.h"
#include "ui/RecordText.h"
#include "uikit/Screen.h"

namespace {
// Read once, when the program's statics are set up; the title and the amount both use it.
const Color kOrange = PageLook::olderFigureAccent();
}

void MyRedPackerCheckDetailCell2::didMake() {
    TableViewCell::didMake();
    setBackgroundColor(Color::rgb(237, 238, 239));
    contentView()->setBackgroundColor(Color::rgb(237, 238, 239));
    contentView()->addSubview(leftImageView());
    contentView()->addSubview(titleLabel());
    contentView()->addSubview(rechargeDateLabel());
    contentView()->addSubview(moneyRewardImage());
}

std::shared_ptr<ImageView> MyRedPackerCheckDetailCell2::leftImageView() {
    if (!leftImageView_) {
        leftImageView_ = make<ImageView>(Rect(10, 10, 16, 16));
        leftImageView_->setImage(Image::named("dot.png"));
    }
    return leftImageView_;
}

std::shared_ptr<Label> MyRedPackerCheckDetailCell2::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = make<Label>(Rect(36, 2, 150, 30));
        titleLabel_->setFont(Font::system(15));
        titleLabel_->setTextColor(kOrange);
    }
    return titleLabel_;
}

std::shared_ptr<Label> MyRedPackerCheckDetailCell2::rechargeDateLabel() {
    if (!rechargeDateLabel_) {
        const double W = Screen::width();
        // Right-aligned in the right half, ending 10 from the right edge: on a 375-wide screen it
        // runs from 177.5 to 365.
        rechargeDateLabel_ = make<Label>(Rect(W / 2 - 10, 0, W / 2, 30));
        rechargeDateLabel_->setTextAlignment(TextAlignment::Right);
        rechargeDateLabel_->setFont(Font::system(15));
    }
    return rechargeDateLabel_;
}

std::shared_ptr<ImageView> MyRedPackerCheckDetailCell2::moneyRewardImage() {
    if (!moneyRewardImage_) {
        // The panel leaves 10 on each side and starts under the first line at y 30. The frames of
        // the labels inside it are relative to the panel.
        const double panelWidth = std::max(0.0, Screen::width() - 20);
        moneyRewardImage_ = make<ImageView>(Rect(10, 30, panelWidth, 51));
        moneyRewardImage_->setImage(Image::named("input_top.png"));
        moneyRewardImage_->setBackgroundColor(Color::clear());
        auto picture = make<ImageView>(Rect(10, 5, 31, 41));
        picture->setImage(Image::named("hongbao.png"));
        moneyRewardImage_->addSubview(picture);
        moneyRewardImage_->addSubview(moneyRewardLabel());
        moneyRewardImage_->addSubview(hbNoLabel());
    }
    return moneyRewardImage_;
}

std::shared_ptr<Label> MyRedPackerCheckDetailCell2::moneyRewardLabel() {
    if (!moneyRewardLabel_) {
        moneyRewardLabel_ = make<Label>(Rect(46, 5, 70, 41));
        moneyRewardLabel_->setFont(Font::boldSystem(17));
        moneyRewardLabel_->setTextColor(kOrange);
    }
    return moneyRewardLabel_;
}

std::shared_ptr<Label> MyRedPackerCheckDetailCell2::hbNoLabel() {
    if (!hbNoLabel_) {
        const double half = std::max(0.0, Screen::width() - 20) / 2;
        // The label fills the panel's right half and ends 10 before its right edge. On a 375-wide
        // screen the panel is 355 wide, half is 177.5, and the label runs from 167.5 to 345. Any
        // number of lines is allowed, so a long number wraps.
        hbNoLabel_ = make<Label>(Rect(half - 10, 5, half, 41));
        hbNoLabel_->setTextAlignment(TextAlignment::Right);
        hbNoLabel_->setFont(Font::system(13));
        hbNoLabel_->setAlpha(0.5);
        hbNoLabel_->setNumberOfLines(0);
    }
    return hbNoLabel_;
}

void MyRedPackerCheckDetailCell2::setCheckDetailModel(const MyRedPackerCheckDetailModel& model) {
    checkDetailModel = model;
    titleLabel()->setText(RecordText::plain(model.typeShow));
    rechargeDateLabel()->setText(RecordText::date(model.createDate, RecordText::kSecond));
    // A signFlg of 1 or more gives "+" and anything else "-". The money is shown as the service
    // sent it, so money 10 with signFlg 0 reads "-10".
    moneyRewardLabel()->setText(format(model.signFlg.longLongValue() >= 1 ? "+%@" : "-%@", model.money));
    // A value wider than its place takes the room before the number's column.
    const Rect money = moneyRewardLabel()->frame();
    // The width is worked out anew on each fill, never below 70. A text measuring 95 makes the
    // label 95 wide, and the next shorter text brings it back to 70.
    moneyRewardLabel()->setFrame(Rect(money.x(), money.y(), std::max(70.0, FigureLayout::textWidth(*moneyRewardLabel())), money.height()));
    // A nil hbNo shows the empty-number message; otherwise the number follows a tab.
    hbNoLabel()->setText(model.hbNo.isNil() ? std::string("红包编号为空!") : format("红包编号:\t%@", model.hbNo));
}
