/*
 * Lays out and fills a top-up record row. didMake builds a dot, the state and the time on one
 * line, and three framed panels stacked under it; setVoucherRecordModel writes every text from a
 * record. The box helper makes the two lower panels and hands their value labels back through its
 * reference argument, so the call sets the cell's members.
 */
#include "wallet/VoucherRecordCell.h"

#include "foundation/Format.h"
#include "ui/PageLook.h"
#include "ui/RecordText.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

namespace {

const Color kOrange = PageLook::olderFigureAccent();

// A framed box with a half-transparent caption on its left and a value label.
std::shared_ptr<ImageView> box(double y, const char* picture, const char* caption, std::shared_ptr<Label>& value) {
    const double W = Screen::width();
    // The box spans the screen less 10 on each side; the caption takes 10 to 80 and the value runs
    // from 80 to 10 short of the box's right edge.
    auto frame = make<ImageView>(Rect(10, y, W - 20, 41));
    frame->setImage(Image::named(picture));
    auto captionLabel = make<Label>(Rect(10, 5, 70, 30));
    captionLabel->setText(caption);
    captionLabel->setFont(Font::system(15));
    captionLabel->setAlpha(0.5);
    captionLabel->setBackgroundColor(Color::clear());
    frame->addSubview(captionLabel);
    value = make<Label>(Rect(80, 5, width(*frame) - 90, 30));
    value->setTextAlignment(TextAlignment::Right);
    value->setAlpha(0.5);
    value->setBackgroundColor(Color::clear());
    frame->addSubview(value);
    return frame;
}

}  // namespace

void VoucherRecordCell::didMake() {
    TableViewCell::didMake();
    const double W = Screen::width();
    setBackgroundColor(Color::rgb(237, 238, 239));
    auto content = contentView();

    leftImageView = make<ImageView>(Rect(10, 10, 16, 16));
    leftImageView->setImage(Image::named("dot.png"));
    statusLabel = make<Label>(Rect(36, 10, 50, 25));
    statusLabel->setFont(Font::system(17));
    statusLabel->setTextColor(kOrange);
    statusLabel->setBackgroundColor(Color::clear());
    // Right-aligned in the right half, ending 10 short of the screen's edge.
    rechargeDateLabel = make<Label>(Rect(W / 2 - 10, 10, W / 2, 25));
    rechargeDateLabel->setFont(Font::system(15));
    rechargeDateLabel->setTextAlignment(TextAlignment::Right);
    rechargeDateLabel->setBackgroundColor(Color::clear());

    moneyRewardImage = make<ImageView>(Rect(10, 35, W - 20, 41));
    moneyRewardImage->setImage(Image::named("input_top.png"));
    moneyRewardLabel = make<Label>(Rect(10, 5, width(*moneyRewardImage) - 20, 30));
    moneyRewardLabel->setFont(Font::boldSystem(17));
    moneyRewardLabel->setTextColor(kOrange);
    moneyRewardLabel->setBackgroundColor(Color::clear());
    // The two amounts fill the panel's line: wider ones are drawn a little smaller, whole.
    moneyRewardLabel->adjustsFontSizeToFitWidth = true;
    moneyRewardLabel->minimumScaleFactor = 0.75;
    moneyRewardImage->addSubview(moneyRewardLabel);

    // Each box starts at the previous one's bottom: the amount panel spans 35 to 76, the trade
    // number 76 to 117 and the channel 117 to 158, within the list's row of 160.
    tradeNoImage = box(bottom(*moneyRewardImage), "input_middle.png", "充值单号", tradeNoLabel);
    typeNameImage = box(bottom(*tradeNoImage), "input_bottom.png", "充值方式", typeNameLabel);

    for (auto& v : std::initializer_list<std::shared_ptr<View>>{leftImageView, statusLabel, rechargeDateLabel, moneyRewardImage,
                                                               tradeNoImage, typeNameImage})
        content->addSubview(v);
}

void VoucherRecordCell::setVoucherRecordModel(const VoucherRecordModel& model) {
    voucherRecordModel = model;
    // Only a completed top-up has a state text; any other leaves none behind.
    statusLabel->setText(model.status.intValue() == 1 ? "成功" : "");
    rechargeDateLabel->setText(RecordText::date(model.createDate, model.hasCreateDate, RecordText::kSecond));
    // For example, amounts 100 and 5 read "￥100 + ￥5(奖励)".
    moneyRewardLabel->setText(format("￥%@ + ￥%@(奖励)", model.money, model.reward));
    tradeNoLabel->setText(model.tradeNo.stringValue());
    // Type 1 is named an online top-up and any other value an offline one, followed by the
    // record's name after " - ".
    typeNameLabel->setText(format("%@ - %@", model.type.intValue() == 1 ? "线上充值" : "线下充值", model.name));
}
