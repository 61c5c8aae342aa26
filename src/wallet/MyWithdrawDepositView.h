#pragma once
// A header view of the older withdrawal page that the page does not use: a blank
// caption and a "提现说明" button, and, made on first access and not added, a
// "提现申请" caption and an amount shown in yuan.
#include <memory>

#include "uikit/Button.h"
#include "uikit/Label.h"
#include "uikit/View.h"

class MyWithdrawDepositView : public View {
public:
    using View::View;
    void didMake() override;

    std::shared_ptr<Label> headerLabel;
    std::shared_ptr<Button> headerButton;
    std::shared_ptr<Label> applyWithdrawLabel();
    std::shared_ptr<View> applyWithdrawView();
    std::shared_ptr<Label> moneyLabel();
    // Takes the label's font, fits its width to its text and puts it left of "元".
    void setMoneyLabel(std::shared_ptr<Label> label);

    std::string className() const override { return "MyWithdrawDepositView"; }

private:
    void placeMoneyLabel();
    std::shared_ptr<Label> applyWithdrawLabel_;
    std::shared_ptr<View> applyWithdrawView_;
    std::shared_ptr<Label> yuanLabel_;
    std::shared_ptr<Label> moneyLabel_;
};
