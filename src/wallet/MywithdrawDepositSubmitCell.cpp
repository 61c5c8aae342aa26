/*
 * Makes its button once in didMake and adds it to the content view; a page reaches the button
 * through submitButton to attach an action.
 */
#include "wallet/MywithdrawDepositSubmitCell.h"

#include "uikit/Screen.h"

void MywithdrawDepositSubmitCell::didMake() {
    TableViewCell::didMake();
    submitButton = make<Button>(Rect(10, 20, Screen::width() - 20, 41), ButtonType::System);
    submitButton->setBackgroundColor(Color::clear());
    // The corner radius is a fixed share of the width: a 300-wide button gets about 6.7.
    submitButton->layer().cornerRadius = submitButton->frame().width() / 45;
    submitButton->setClipsToBounds(true);
    submitButton->setTitle("申请提现");
    submitButton->titleLabel()->setFont(Font::system(15));
    submitButton->setTintColor(Color::white());
    setBackgroundColor(Color::rgb(252, 252, 252));
    contentView()->addSubview(submitButton);
}
