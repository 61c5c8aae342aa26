/*
 * Lays out and fills a repayment record row. didMake builds the labels once, chaining the first
 * line from the inherited left image; setReturnMoney writes every text from a record and re-places
 * the parts whose width depends on it. The row is a line with the total, state and due date over
 * two stacked picture panels: capital, interest and fee in one, project name and periods in the
 * other. didMake must run before setReturnMoney, which reads the frames it set.
 */
#include "wallet/ReturnMoneyCell.h"

#include "foundation/Format.h"
#include "ui/FigureLayout.h"
#include "ui/PageLook.h"
#include "ui/RecordText.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

namespace {
const Color kOrange = PageLook::olderAccent();

std::shared_ptr<Label> label(Rect frame, double fontSize) {
    auto l = make<Label>(frame);
    l->setFont(Font::system(fontSize));
    return l;
}
}  // namespace

void ReturnMoneyCell::didMake() {
    // Runs first so that leftImageView, which the first line is chained from, exists.
    OlderRecordCell::didMake();
    const double W = Screen::width();
    auto content = contentView();

    waitTotalLabel = label(Rect(right(*leftImageView) + 10, 7.5, 100, 21), 15);
    waitTotalLabel->setTextColor(kOrange);
    statusLabel = label(Rect(right(*waitTotalLabel) + 10, top(*waitTotalLabel), 50, height(*waitTotalLabel)), 17);
    statusLabel->setTextColor(kOrange);
    DateLabel = label(Rect(right(*statusLabel) + 10, top(*statusLabel), W - right(*statusLabel) - 20, height(*statusLabel)), 15);
    DateLabel->setTextAlignment(TextAlignment::Right);

    // The capital panel sits 10 below the first line and the remark panel directly under it, so
    // the two pictures join into one card.
    allMoneyImage = make<ImageView>(Rect(10, bottom(*waitTotalLabel) + 10, W - 20, 67));
    allMoneyImage->setImage(Image::named("input_top.png"));
    // The panel is split in halves: the capital runs from 10 to half its width, the interest from
    // there to 10 short of its right edge.
    waitAccountLabel = label(Rect(10, 10, width(*allMoneyImage) / 2 - 10, 21), 15);
    waitInterestLabel = label(Rect(right(*waitAccountLabel), 10, width(*waitAccountLabel), height(*waitAccountLabel)), 15);
    waitInterestLabel->setTextAlignment(TextAlignment::Right);
    serviceChargeLabel = label(Rect(left(*waitAccountLabel), bottom(*waitAccountLabel) + 10, width(*allMoneyImage) - 20,
                                    height(*waitAccountLabel)), 15);
    allMoneyImage->addSubview(waitAccountLabel);
    allMoneyImage->addSubview(waitInterestLabel);
    allMoneyImage->addSubview(serviceChargeLabel);

    remarkImage = make<ImageView>(Rect(left(*allMoneyImage), bottom(*allMoneyImage), width(*allMoneyImage), 41));
    remarkImage->setImage(Image::named("input_bottom.png"));
    borrowNameLabel = label(Rect(10, 10, width(*remarkImage) / 2 - 10, 21), 15);
    periodsLabel = label(Rect(right(*borrowNameLabel), 10, width(*borrowNameLabel), height(*borrowNameLabel)), 15);
    periodsLabel->setTextAlignment(TextAlignment::Right);
    remarkImage->addSubview(borrowNameLabel);
    remarkImage->addSubview(periodsLabel);

    for (auto& v : std::initializer_list<std::shared_ptr<View>>{waitTotalLabel, statusLabel, DateLabel, allMoneyImage,
                                                               remarkImage})
        content->addSubview(v);
}

void ReturnMoneyCell::setReturnMoney(const ReturnMoney& record) {
    returnMoney = record;
    waitTotalLabel->setText(format("￥%@", record.waitTotal));
    // A total wider than its place moves the state and the date along its line.
    const Rect total = waitTotalLabel->frame();
    waitTotalLabel->setFrame(Rect(total.x(), total.y(), std::max(100.0, FigureLayout::textWidth(*waitTotalLabel)), total.height()));
    // With W 320, the total at 40 and a text 130 wide, the state moves to 180 to 230 and the date
    // to 240, 70 wide; the date's width is kept from going negative when the total takes the whole
    // line.
    statusLabel->setFrame(Rect(right(*waitTotalLabel) + 10, top(*waitTotalLabel), 50, height(*waitTotalLabel)));
    DateLabel->setFrame(Rect(right(*statusLabel) + 10, top(*statusLabel), std::max(0.0, Screen::width() - right(*statusLabel) - 20),
                             height(*statusLabel)));
    statusLabel->setText(record.repaymentStatusShow.stringValue());
    DateLabel->setText(RecordText::date(record.repaymentDate, record.hasRepaymentDate, RecordText::kDay));
    waitAccountLabel->setText(format("待收本金 ￥%@", record.waitAccount));
    waitInterestLabel->setText(format("待收利息 ￥%@", record.waitInterest));
    serviceChargeLabel->setText(format("利息管理费 ￥%@", record.serviceCharge));
    borrowNameLabel->setText(record.borrowName.stringValue());
    // Done periods over all periods, for example "3/12".
    periodsLabel->setText(format("%@/%@", record.repaymentPeriods, record.periods));
    // Each line of two texts: both whole where the line has the room.
    const double inner = width(*allMoneyImage);
    // Same bounds as didMake: the line runs from 10 to 10 short of the panel's width, is split by
    // default at its middle, and sits at y 10, 21 high.
    FigureLayout::shareLine(*waitAccountLabel, *waitInterestLabel, 10, inner - 10, inner / 2, 10, 21);
    FigureLayout::shareLine(*borrowNameLabel, *periodsLabel, 10, inner - 10, inner / 2, 10, 21);
}
