/*
 * Lays out and fills a withdrawal record row. didMake builds the dot and state, two overlapping
 * top-right variants (a measured time with its caption, or the service's state text with its
 * caption), and three framed boxes at 46, 97 and 148, each 51 high. setWithdrawDepositVoucherModel
 * writes every text and shows one variant, chosen by whether rechargeDate is present. It also
 * re-places the two time labels to fit the measured time, so each caption sits just left of its
 * time.
 */
#include "wallet/WithdrawDepositVoucherCell.h"

#include "foundation/Format.h"
#include "ui/FigureLayout.h"
#include "ui/PageLook.h"
#include "ui/RecordText.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

namespace {

// Every label here has a clear background; captions and secondary texts are drawn at alpha 0.5.
std::shared_ptr<Label> label(Rect frame, Font font, double alpha = 1) {
    auto l = make<Label>(frame);
    l->setFont(font);
    l->setAlpha(alpha);
    l->setBackgroundColor(Color::clear());
    return l;
}

std::shared_ptr<ImageView> frameBox(double y, const char* picture) {
    auto box = make<ImageView>(Rect(10, y, Screen::width() - 20, 51));
    box->setImage(Image::named(picture));
    return box;
}

// The request time: nothing when the service sent none.
std::string requestTime(const Value& createDate) {
    return RecordText::date(createDate, RecordText::kSecond);
}

}  // namespace

// Maps the withdrawal state: 0 under review, 1 approved, 2 rejected, 3 cancelled by the user, 4
// processing. Any other value, negative ones included, gives an empty text.
std::string WithdrawDepositVoucherCell::statusText(long long status) {
    switch (status) {
    case 0: return "审核中";
    case 1: return "审核成功";
    case 2: return "审核失败";
    case 3: return "用户取消";
    case 4: return "处理中";
    default: return "";
    }
}

void WithdrawDepositVoucherCell::didMake() {
    TableViewCell::didMake();
    const double W = Screen::width();
    setBackgroundColor(Color::rgb(252, 252, 252));
    auto content = contentView();

    dotImageView = make<ImageView>(Rect(10, 10, 16, 16));
    dotImageView->setImage(Image::named("dot.png"));
    statusLabel = label(Rect(36, 10, 70, 30), Font::system(17));

    // Starts 0 wide at 10 short of the right edge; each fill widens it leftwards to fit its text.
    rechargeDateLabel = label(Rect(W - 10, 5, 0, 30), Font::system(12), 0.5);
    rechargeDateLabel->setTextAlignment(TextAlignment::Right);
    rechargeCaption_ = label(Rect(W - 60, 5, 50, 30), Font::system(12), 0.5);
    rechargeCaption_->setText("申请时间");
    statusShowLabel = label(Rect(W - 80, 10, 70, 30), Font::system(17));
    statusShowLabel->setTextAlignment(TextAlignment::Right);
    statusShowCaption_ = label(Rect(W - 170, 10, 70, 30), Font::system(17), 0.5);
    statusShowCaption_->setText("处理时间");

    // The boxes join edge to edge: 46 to 97, 97 to 148 and 148 to 199.
    topImageView = frameBox(46, "input_top.png");
    moneyFeeLabel = label(Rect(10, 5, width(*topImageView) - 20, height(*topImageView) - 10), Font::boldSystem(17));
    moneyFeeLabel->setTextColor(PageLook::olderFigureAccent());
    // The two amounts fill the panel's line: wider ones are drawn a little smaller, whole.
    moneyFeeLabel->adjustsFontSizeToFitWidth = true;
    moneyFeeLabel->minimumScaleFactor = 0.75;
    topImageView->addSubview(moneyFeeLabel);

    middleImageView = frameBox(97, "input_middle.png");
    // The bank takes a quarter of the inner width and the card the other three quarters,
    // right-aligned.
    const double inner = width(*middleImageView) - 20;
    bankNameLabel = label(Rect(10, 5, inner / 4, height(*middleImageView) - 10), Font::system(17), 0.5);
    cardNoLabel = label(Rect(right(*bankNameLabel), 5, 3 * inner / 4, height(*middleImageView) - 10), Font::system(17), 0.5);
    cardNoLabel->setTextAlignment(TextAlignment::Right);
    middleImageView->addSubview(bankNameLabel);
    middleImageView->addSubview(cardNoLabel);

    bottomImageView = frameBox(148, "input_bottom.png");
    branchLabel = label(Rect(10, 5, 100, height(*bottomImageView) - 10), Font::system(12), 0.5);
    createDateLabel = label(Rect(width(*bottomImageView) - 10, 5, 0, height(*bottomImageView) - 10), Font::system(13), 0.5);
    createDateLabel->setTextAlignment(TextAlignment::Right);
    createCaption_ = label(Rect(width(*bottomImageView) - 70, 5, 60, height(*bottomImageView) - 10), Font::system(13), 0.5);
    createCaption_->setText("申请时间");
    bottomImageView->addSubview(branchLabel);
    bottomImageView->addSubview(createDateLabel);
    bottomImageView->addSubview(createCaption_);

    for (auto& v : std::initializer_list<std::shared_ptr<View>>{dotImageView, statusLabel, rechargeDateLabel, rechargeCaption_,
                                                               statusShowLabel, statusShowCaption_, topImageView, middleImageView,
                                                               bottomImageView})
        content->addSubview(v);
}

void WithdrawDepositVoucherCell::setWithdrawDepositVoucherModel(const WithdrawDepositVoucherModel& model) {
    withdrawDepositVoucherModel = model;
    const double W = Screen::width();
    statusLabel->setText(statusText(model.status));

    // Formatted once and used both at the top right and in the bottom box.
    const std::string time = requestTime(model.createDate);
    // A present rechargeDate selects the time variant, a nil one the state text; both pairs are
    // set on every fill.
    const bool handled = !model.rechargeDate.isNil();
    rechargeDateLabel->setHidden(!handled);
    rechargeCaption_->setHidden(!handled);
    statusShowLabel->setHidden(handled);
    statusShowCaption_->setHidden(handled);
    if (handled) {
        rechargeDateLabel->setText(time);
        const double w = TextMetrics::width(time, rechargeDateLabel->font());
        // With W 375 and a time 110 wide, the label spans 255 to 365 and its 50-wide caption 205
        // to 255.
        rechargeDateLabel->setFrame(Rect(W - w - 10, 5, w, 30));
        rechargeCaption_->setFrame(Rect(W - w - 60, 5, 50, 30));
        // Clearing the hidden variant's text leaves nothing of an earlier record behind.
        statusShowLabel->setText("");
    } else {
        statusShowLabel->setText(model.statusShow.stringValue());
        rechargeDateLabel->setText("");
    }

    moneyFeeLabel->setText(format("￥%@ - ￥%@(手续费)", model.money, model.fee));
    bankNameLabel->setText(model.bankName.stringValue());
    cardNoLabel->setText(model.cardNo.stringValue());
    // The bank's name and the card's number share their line, each whole where it has the room.
    const double inner = width(*middleImageView) - 20;
    // Same bounds as didMake: the line runs from 10 to 10 past the inner width, is split by
    // default at a quarter, and sits at y 5 with the box's height less 10.
    FigureLayout::shareLine(*bankNameLabel, *cardNoLabel, 10, inner + 10, 10 + inner / 4, 5, height(*middleImageView) - 10);
    branchLabel->setText(model.branch.stringValue());

    createDateLabel->setText(time);
    const double w = TextMetrics::width(time, createDateLabel->font());
    const double boxWidth = width(*bottomImageView);
    const double h = height(*bottomImageView) - 10;
    createDateLabel->setFrame(Rect(boxWidth - w - 10, 5, w, h));
    // With a box 355 wide and a time 120 wide, the label spans 225 to 345 and its 60-wide caption
    // 165 to 225. An empty time gives a 0-wide label, with the caption ending 10 short of the
    // edge.
    createCaption_->setFrame(Rect(boxWidth - w - 70, 5, 60, h));
}
