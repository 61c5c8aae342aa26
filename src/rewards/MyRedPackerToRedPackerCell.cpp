/*
 * Builds a red-packet row once in didMake and refills it for each record in setRedPackerModel. The
 * amount sits inside the envelope picture and the three lines sit inside the white card, so their
 * frames are measured from the card, not from the row.
 */
#include "rewards/MyRedPackerToRedPackerCell.h"

#include "foundation/Format.h"
#include "ui/FigureLayout.h"
#include "ui/PageLook.h"
#include "ui/RecordText.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

namespace {
// Makes a grey caption at the card's left edge, 60 wide; y is 0, 20 or 40 for the three lines.
std::shared_ptr<Label> caption(const std::string& text, double y) {
    auto label = make<Label>(Rect(16, y, 60, 20));
    label->setText(text);
    label->setFont(Font::system(15));
    label->setAlpha(0.5);
    label->setBackgroundColor(Color::clear());
    return label;
}
}  // namespace

void MyRedPackerToRedPackerCell::didMake() {
    TableViewCell::didMake();
    const double W = Screen::width();
    // Both the row and its content view get the grey, so no white shows around the card.
    setBackgroundColor(Color::rgb(229, 229, 233));
    contentView()->setBackgroundColor(Color::rgb(229, 229, 233));

    hongbaoImageView = make<ImageView>(Rect(16, 22, 40, 60));
    hongbaoImageView->setImage(Image::named("hongbao.png"));
    // The width of the envelope but for its sides, so that a value of five digits shows whole.
    MoneyLabel = make<Label>(Rect(2, 20, 36, 20));
    MoneyLabel->setFont(Font::boldSystem(17));
    MoneyLabel->adjustsFontSizeToFitWidth = true;
    MoneyLabel->minimumScaleFactor = 0.45;
    MoneyLabel->setTextAlignment(TextAlignment::Center);
    MoneyLabel->setTextColor(Color::rgb(255, 255, 7));
    hongbaoImageView->addSubview(MoneyLabel);
    contentView()->addSubview(hongbaoImageView);

    // The card starts at 56, where the 40-wide envelope placed at 16 ends, and leaves 16 at the
    // right; the width is clamped at zero for narrow screens.
    const double cardWidth = std::max(0.0, W - 16 - 56);
    cardImageView = make<ImageView>(Rect(56, 22, cardWidth, 60));
    cardImageView->setImage(Image::named("白底.png"));
    cardImageView->setBackgroundColor(Color::clear());
    contentView()->addSubview(cardImageView);

    cardImageView->addSubview(caption("红包编号", 0));
    // The number is right-aligned so that it ends 16 points inside the card's right edge, matching
    // the other lines' right margin.
    hbNoLabel = make<Label>(Rect(cardWidth - 16 - 120, 0, 120, 20));
    hbNoLabel->setTextAlignment(TextAlignment::Right);
    hbNoLabel->setFont(Font::system(15));
    hbNoLabel->setAlpha(0.5);
    cardImageView->addSubview(hbNoLabel);

    cardImageView->addSubview(caption("到期时间", 20));
    pastDueLabel = make<Label>(Rect(86, 20, 80, 20));
    pastDueLabel->setTextAlignment(TextAlignment::Right);
    pastDueLabel->setFont(Font::system(15));
    pastDueLabel->setTextColor(PageLook::olderAccent());
    cardImageView->addSubview(pastDueLabel);
    // The date starts 3 points after the state's 80-wide frame at 86, so at 169.
    const double endX = 86 + 80 + 3;
    endTimeLabel = make<Label>(Rect(endX, 20, std::max(0.0, cardWidth - 16 - endX), 20));
    endTimeLabel->setFont(Font::system(13));
    endTimeLabel->setAlpha(0.5);
    cardImageView->addSubview(endTimeLabel);

    cardImageView->addSubview(caption("红包来源", 40));
    sourceStringLabel = make<Label>(Rect(86, 40, std::max(0.0, cardWidth - 16 - 86), 20));
    sourceStringLabel->setTextAlignment(TextAlignment::Right);
    sourceStringLabel->setFont(Font::system(15));
    sourceStringLabel->setAlpha(0.5);
    cardImageView->addSubview(sourceStringLabel);
}

void MyRedPackerToRedPackerCell::setRedPackerModel(const MyRedPackerToRedPackerModel& model) {
    redPackerModel = model;
    hbNoLabel->setText(RecordText::plain(model.hbNo));
    // Any status other than 1 or 2 shows the days left; for example, overDays 5 gives "5天后过期".
    switch (model.status.intValue()) {
        case 2: pastDueLabel->setText("已过期"); break;
        case 1: pastDueLabel->setText("已使用"); break;
        default: pastDueLabel->setText(format("%@天后过期", model.overDays)); break;
    }
    endTimeLabel->setText(RecordText::date(model.endTime, RecordText::kDay));
    sourceStringLabel->setText(RecordText::plain(model.sourceString));
    MoneyLabel->setText(format("%@", model.money));
    // The state and the date share the line after their caption, each whole.
    const double cardWidth = width(*cardImageView);
    FigureLayout::shareLine(*pastDueLabel, *endTimeLabel, 16 + 60 + 2, cardWidth - 16, 86 + 80 + 3, 20, 20, 3);
}
