/*
 * Builds the withdrawal row once, when the cell is made: two 41-point input groups stacked from y
 * 20, a row of three labels 10 points below them, and a full-width button below those. Each frame
 * is placed from the one before it, so moving one shifts all that follow.
 */
#include "ui/ApplyWithdrawCell.h"

#include "ui/PageLook.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

void ApplyWithdrawCell::didMake() {
    TableViewCell::didMake();
    const double W = Screen::width();
    auto content = contentView();

    topView = GroupView::initWithFrame(Rect(10, 20, W - 20, 41), "input_top.png", std::string(), "请输入提现金额");
    auto yuan = make<Label>(Rect(8, 13, 15, 15));
    yuan->setText("￥");
    yuan->setFont(Font::boldSystem(15));
    yuan->setTextColor(Color::rgb(132, 132, 132));
    topView->addSubview(yuan);
    topView->textField->keyboardType = KeyboardType::DecimalPad;

    bottomView = GroupView::initWithFrame(Rect(10, bottom(*topView), W - 20, 41), "input_bottom.png", std::string("lock.png"),
                                          "请输入交易密码");
    bottomView->textField->secureTextEntry = true;

    // bankLabel is a third of the input width plus 20, and nameLabel starts at its right edge and
    // is 20 narrower. On a 375-point screen (inputs 355 wide) they come to 138.3 and 118.3 wide,
    // with NumLabel as wide as nameLabel.
    bankLabel = make<Label>(Rect(left(*bottomView), bottom(*bottomView) + 10, width(*bottomView) / 3 + 20, 25));
    bankLabel->setFont(Font::system(15));
    bankLabel->adjustsFontSizeToFitWidth = true;
    nameLabel = make<Label>(Rect(right(*bankLabel), top(*bankLabel), width(*bankLabel) - 20, height(*bankLabel)));
    nameLabel->setFont(Font::system(15));
    NumLabel = make<Label>(Rect(right(*nameLabel), top(*nameLabel), width(*nameLabel), height(*nameLabel)));
    NumLabel->setFont(Font::system(15));

    submitButton = PageLook::filledButton(Rect(10, bottom(*NumLabel) + 10, W - 20, 41), "申请提现", PageLook::olderAccent(),
                                          Font::system(15), (W - 20) / 45);
    submitButton->setClipsToBounds(true);

    for (auto& v : std::initializer_list<std::shared_ptr<View>>{topView, bottomView, bankLabel, nameLabel, NumLabel, submitButton})
        content->addSubview(v);
}
