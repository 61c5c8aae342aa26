/*
 * Lays out and fills a friend row: a bullet and the friend's name on top, then three stacked
 * 41-high panels (invested total, investment reward, registration time). Helpers in the anonymous
 * namespace make the panels, the grey captions and the orange right-aligned amounts. The accessors
 * build each part on first call and nest the labels inside the panels. setInviteFriendsModel
 * writes every text from a MyRedPackerInviteFriendsModel.
 */
#include "rewards/MyRedPackerInviteFriendsCell2.h"

#include "foundation/Format.h"
#include "ui/RecordText.h"
#include "uikit/Screen.h"

namespace {
// Shared by the name and both amounts.
const Color kOrange = Color::rgb(231, 116, 47);

double panelWidth() { return std::max(0.0, Screen::width() - 20); }

// Each panel is 41 high at x 10, leaving 10 on each side. The callers place the panels at y 36, 77
// and 118, exactly 41 apart, so they touch.
std::shared_ptr<ImageView> panel(const char* picture, double y) {
    auto view = make<ImageView>(Rect(10, y, panelWidth(), 41));
    view->setImage(Image::named(picture));
    return view;
}

std::shared_ptr<Label> caption(double width, const std::string& text) {
    auto label = make<Label>(Rect(10, 5, width, 31));
    label->setText(text);
    label->setFont(Font::system(13));
    label->setAlpha(0.5);
    return label;
}

// Each call makes a new label, so the two amount accessors get separate ones. The label fills the
// panel's right half less 10: on a 375-wide screen the panel is 355 wide and the label runs from
// 177.5 to 345.
std::shared_ptr<Label> amount() {
    const double half = panelWidth() / 2;
    auto label = make<Label>(Rect(half, 5, std::max(0.0, half - 10), 31));
    label->setTextAlignment(TextAlignment::Right);
    label->setFont(Font::boldSystem(17));
    label->setTextColor(kOrange);
    return label;
}

// A nil field shows "￥0.00"; otherwise "￥" goes before the value as the format prints it.
std::string money(const Value& field) { return field.isNil() ? std::string("￥0.00") : format("￥%@", field); }
}  // namespace

void MyRedPackerInviteFriendsCell2::didMake() {
    TableViewCell::didMake();
    setBackgroundColor(Color::rgb(237, 238, 239));
    contentView()->setBackgroundColor(Color::rgb(237, 238, 239));
    contentView()->addSubview(leftImageView());
    contentView()->addSubview(statusLabel());
    // Each panel accessor returns its panel with the caption and label already inside.
    contentView()->addSubview(moneyRewardImage());
    contentView()->addSubview(middleImageView());
    contentView()->addSubview(typeNameImage());
}

std::shared_ptr<ImageView> MyRedPackerInviteFriendsCell2::leftImageView() {
    if (!leftImageView_) {
        leftImageView_ = make<ImageView>(Rect(10, 10, 16, 16));
        leftImageView_->setImage(Image::named("dot.png"));
    }
    return leftImageView_;
}

std::shared_ptr<Label> MyRedPackerInviteFriendsCell2::statusLabel() {
    if (!statusLabel_) {
        // Starts after the bullet at 36 and is W/2 - 26 wide, so on a 375-wide screen it runs from
        // 36 to 197.5.
        statusLabel_ = make<Label>(Rect(36, 10, std::max(0.0, Screen::width() / 2 - 26), 30));
        statusLabel_->setFont(Font::system(15));
        statusLabel_->setTextColor(kOrange);
    }
    return statusLabel_;
}

std::shared_ptr<ImageView> MyRedPackerInviteFriendsCell2::moneyRewardImage() {
    if (!moneyRewardImage_) {
        moneyRewardImage_ = panel("input_top.png", 36);
        moneyRewardImage_->addSubview(caption(100, "累计投资额"));
        moneyRewardImage_->addSubview(moneyRewardLabel());
    }
    return moneyRewardImage_;
}

std::shared_ptr<ImageView> MyRedPackerInviteFriendsCell2::middleImageView() {
    if (!middleImageView_) {
        middleImageView_ = panel("input_middle.png", 77);
        middleImageView_->addSubview(caption(100, "投资奖励"));
        middleImageView_->addSubview(moneyRewardLabel2());
    }
    return middleImageView_;
}

std::shared_ptr<ImageView> MyRedPackerInviteFriendsCell2::typeNameImage() {
    if (!typeNameImage_) {
        typeNameImage_ = panel("input_bottom.png", 118);
        typeNameImage_->addSubview(typeNameLabel());
        typeNameImage_->addSubview(rechargeDateLabel());
    }
    return typeNameImage_;
}

std::shared_ptr<Label> MyRedPackerInviteFriendsCell2::moneyRewardLabel() {
    if (!moneyRewardLabel_) moneyRewardLabel_ = amount();
    return moneyRewardLabel_;
}

std::shared_ptr<Label> MyRedPackerInviteFriendsCell2::moneyRewardLabel2() {
    if (!moneyRewardLabel2_) moneyRewardLabel2_ = amount();
    return moneyRewardLabel2_;
}

std::shared_ptr<Label> MyRedPackerInviteFriendsCell2::typeNameLabel() {
    if (!typeNameLabel_) typeNameLabel_ = caption(Screen::width() / 3, "好友注册时间");
    return typeNameLabel_;
}

std::shared_ptr<Label> MyRedPackerInviteFriendsCell2::rechargeDateLabel() {
    if (!rechargeDateLabel_) {
        const double x = 10 + Screen::width() / 3;
        // The x is measured from the screen, but the frame lies inside the bottom panel. On a
        // 375-wide screen the label starts at 135, right after the 125-wide caption, and is 355 -
        // 10 - 135 = 210 wide.
        rechargeDateLabel_ = make<Label>(Rect(x, 5, std::max(0.0, panelWidth() - 10 - x), 31));
        rechargeDateLabel_->setTextAlignment(TextAlignment::Right);
        rechargeDateLabel_->setAlpha(0.5);
    }
    return rechargeDateLabel_;
}

void MyRedPackerInviteFriendsCell2::setInviteFriendsModel(const MyRedPackerInviteFriendsModel& model) {
    inviteFriendsModel = model;
    // Every label is set on each fill, so a reused cell shows nothing of the previous friend. The
    // registration time uses RecordText::kSecond, and the name goes through RecordText::plain.
    moneyRewardLabel()->setText(money(model.bdSumMoney));
    moneyRewardLabel2()->setText(money(model.uadSumMoney));
    rechargeDateLabel()->setText(RecordText::date(model.createDate, RecordText::kSecond));
    statusLabel()->setText(RecordText::plain(model.username));
}
