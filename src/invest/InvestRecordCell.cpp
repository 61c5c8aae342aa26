/*
 * Builds one row of the investment list as three stacked panel pictures, each holding two 15-point
 * labels, and fills it from an InvestRecord. didMake must run before setInvest, because setInvest
 * writes into the labels that didMake creates. The accent colour marks the amount invested and the
 * state; grey marks the other details.
 */
#include "invest/InvestRecordCell.h"

#include "foundation/Format.h"
#include "ui/FigureLayout.h"
#include "ui/PageLook.h"
#include "ui/RecordText.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

namespace {
const Color kAccent = PageLook::olderAccent();
const Color kGrey = Color::rgb(132, 132, 132);

// The panel's frame is in the content view's coordinates, while its labels are placed inside it,
// starting at x 10 and y 10.
std::shared_ptr<ImageView> panel(Rect frame, const char* picture) {
    auto view = make<ImageView>(frame);
    view->setImage(Image::named(picture));
    return view;
}

std::shared_ptr<Label> rowLabel(Rect frame, Color color, TextAlignment alignment) {
    auto label = make<Label>(frame);
    label->setFont(Font::system(15));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(Color::clear());
    return label;
}
}  // namespace

void InvestRecordCell::didMake() {
    TableViewCell::didMake();
    const double W = Screen::width();
    nameImage = panel(Rect(10, 10, W - 20, 41), "input_top.png");
    // Each panel is 41 high and starts at the bottom of the one above, so the three stack without
    // gaps; the name label takes half the panel's width, less 10.
    nameLabel = rowLabel(Rect(10, 10, width(nameImage) / 2 - 10, 21), Color::black(), TextAlignment::Natural);
    moneyLabel = rowLabel(Rect(right(nameLabel), 10, width(nameLabel), height(nameLabel)), kAccent, TextAlignment::Right);
    addSubviews(nameImage, {nameLabel, moneyLabel});

    midleImage = panel(Rect(10, bottom(nameImage), width(nameImage), height(nameImage)), "input_middle.png");
    // The total label is half the screen plus 10 wide; the rate label starts at its right edge and
    // is 60 narrower.
    borrowAccountLabel = rowLabel(Rect(10, 10, W / 2 + 10, 21), kGrey, TextAlignment::Natural);
    aprLabel = rowLabel(Rect(right(borrowAccountLabel), 10, width(borrowAccountLabel) - 60, height(borrowAccountLabel)), kGrey,
                        TextAlignment::Right);
    addSubviews(midleImage, {borrowAccountLabel, aprLabel});

    dataImage = panel(Rect(10, bottom(midleImage), width(midleImage), height(midleImage)), "input_bottom.png");
    dataLabel = rowLabel(Rect(10, 10, width(dataImage) * 2 / 3 - 10, 21), kGrey, TextAlignment::Natural);
    statusLabel = rowLabel(Rect(right(dataLabel), 10, width(dataImage) / 3 - 10, 21), kAccent, TextAlignment::Right);
    addSubviews(dataImage, {dataLabel, statusLabel});

    setBackgroundColor(Color::rgb(238, 238, 238));
    addSubviews(contentView(), {nameImage, midleImage, dataImage});
}

void InvestRecordCell::setInvest(const InvestRecord& invest) {
    // The record is stored by value, so the cell keeps its own copy of the fields it shows.
    invest_ = invest;
    nameLabel->setText(invest.borrowName.stringValue());
    moneyLabel->setText(format("￥%@", invest.tenderAccount));
    borrowAccountLabel->setText(format("项目金额 ￥%@", invest.borrowAccount));
    aprLabel->setText(format("年利率 %@%%", invest.apr));
    // hasCreateDate goes along with the time, so a record without a time gives an empty date text
    // rather than a made-up one.
    dataLabel->setText(RecordText::date(invest.createDate, invest.hasCreateDate, RecordText::kSecond));
    statusLabel->setText(invest.borrowStatusShow.stringValue());
    // The project's name (its number with it) and the amount share the top line, each whole where the line has the room.
    FigureLayout::shareLine(*nameLabel, *moneyLabel, 10, width(*nameImage) - 10, width(*nameImage) / 2, 10, 21);
}
