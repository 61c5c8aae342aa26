/*
 * Lays out a fund-record row once in didMake, then fills it for each record in setMoneyRecord. The
 * top line holds the kind of movement and its date. Below it, one box holds the signed amount, the
 * caption and the balance, and a second box holds the remark. The cell keeps a copy of the record
 * it was last given.
 */
#include "wallet/MoneyRecordCell.h"

#include "foundation/Format.h"
#include "ui/FigureLayout.h"
#include "ui/PageLook.h"
#include "ui/RecordText.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

namespace {
const Color kOrange = PageLook::olderAccent();
const Color kGreen = Color::rgb(12, 112, 0);
const Color kGrey = Color::rgb(132, 132, 132);
}  // namespace

void MoneyRecordCell::didMake() {
    // The base runs first because leftImageView, which every frame here starts from, comes from
    // it.
    OlderRecordCell::didMake();
    const double W = Screen::width();
    auto content = contentView();

    statusLabel = make<Label>(Rect(right(*leftImageView) + 10, 7.5, 100, 21));
    statusLabel->setFont(Font::system(15));
    statusLabel->setTextColor(kOrange);
    // The date takes the rest of the line to the right of the status, less a 20 margin, and uses
    // the status label's top and height.
    DateLabel = make<Label>(Rect(right(*statusLabel) + 10, top(*statusLabel), W - right(*statusLabel) - 20, height(*statusLabel)));
    DateLabel->setFont(Font::system(13));
    DateLabel->setTextAlignment(TextAlignment::Right);

    moneyRewardImage = make<ImageView>(Rect(10, bottom(*leftImageView) + 10, W - 20, 41));
    moneyRewardImage->setImage(Image::named("input_top.png"));
    moneyLabel = make<Label>(Rect(10, 10, 100, 21));
    moneyLabel->setFont(Font::system(15));
    // The room to the right of the amount, less two 10 gaps, split in half. For example, with W
    // 375 the box is 355 wide and moneyLabel ends at 110, so the half is (355 - 110 - 20) / 2 =
    // 112.5.
    const double half = (width(*moneyRewardImage) - right(*moneyLabel) - 20) / 2;
    ableMoneyLabel = make<Label>(Rect(right(*moneyLabel) + 10, 10, half, height(*moneyLabel)));
    ableMoneyLabel->setFont(Font::system(15));
    ableMoneyLabel->setTextAlignment(TextAlignment::Center);
    ableLabel = make<Label>(Rect(right(*ableMoneyLabel), 10, half, height(*moneyLabel)));
    ableLabel->setFont(Font::system(15));
    ableLabel->setTextColor(kOrange);
    ableLabel->setTextAlignment(TextAlignment::Right);
    moneyRewardImage->addSubview(moneyLabel);
    moneyRewardImage->addSubview(ableMoneyLabel);
    moneyRewardImage->addSubview(ableLabel);

    // The remark box sits directly under the amount box and has the same width.
    remarkImage = make<ImageView>(Rect(10, bottom(*moneyRewardImage), width(*moneyRewardImage), 36));
    remarkImage->setImage(Image::named("input_bottom.png"));
    remarkLabel = make<Label>(Rect(10, 10, 50, 16));
    remarkLabel->setFont(Font::system(13));
    contentLabel = make<Label>(Rect(right(*remarkLabel), top(*remarkLabel), width(*remarkImage) - right(*remarkLabel) - 20,
                                    height(*remarkLabel)));
    contentLabel->setFont(Font::system(13));
    contentLabel->adjustsFontSizeToFitWidth = true;
    contentLabel->setTextAlignment(TextAlignment::Right);
    remarkImage->addSubview(remarkLabel);
    remarkImage->addSubview(contentLabel);

    for (auto& v : std::initializer_list<std::shared_ptr<View>>{statusLabel, DateLabel, moneyRewardImage, remarkImage})
        content->addSubview(v);
}

void MoneyRecordCell::setMoneyRecord(const MoneyRecord& record) {
    moneyRecord = record;
    statusLabel->setText(record.typeShow.stringValue());
    // Only a sign of exactly 1 counts as money in. Any other value shows "-" in green.
    if (record.sign.intValue() == 1) {
        moneyLabel->setText(format("+%@", record.money));
        moneyLabel->setTextColor(kOrange);
    } else {
        moneyLabel->setText(format("-%@", record.money));
        moneyLabel->setTextColor(kGreen);
    }
    ableMoneyLabel->setText("可用余额");
    ableMoneyLabel->setTextColor(kGrey);
    // The balance is prefixed with "￥" and shown in orange, right-aligned.
    ableLabel->setText(format("￥%@", record.ableMoney));
    // The caption and the balance share their line, the balance whole.
    const double from = right(*moneyLabel) + 10, half = (width(*moneyRewardImage) - right(*moneyLabel) - 20) / 2;
    // This recomputes the same half as didMake, so shareLine works over the span didMake gave the
    // two labels (from to from + 2 * half, split at from + half), at y 10.
    FigureLayout::shareLine(*ableMoneyLabel, *ableLabel, from, from + 2 * half, from + half, 10, height(*moneyLabel));
    remarkLabel->setText("备注");
    remarkLabel->setTextColor(kGrey);
    // Tags are stripped before showing, and the label shrinks the text to fit its width.
    contentLabel->setText(handleStringWithString(record.remark.stringValue()));
    // Shown to the second. hasCreateDate tells RecordText whether a time came at all.
    DateLabel->setText(RecordText::date(record.createDate, record.hasCreateDate, RecordText::kSecond));
}

std::string MoneyRecordCell::handleStringWithString(const std::string& text) { return RecordText::withoutTags(text); }
