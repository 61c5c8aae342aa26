#pragma once
// The bound-card page "我的银行卡": the bank card the member has bound (logo and
// name of its bank, the number masked down to its last four characters, the
// holder) above a fixed reminder. It loads the card ("/bankTo") on every
// appearance and only shows it; a refusal is shown in an alert and the card keeps
// what it showed, a failed transport changes nothing.
//
// Account settings opens it for a member whose card is bound; its back button
// pops it.
#include <memory>

#include "foundation/Value.h"
#include "ui/PageLoad.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/ViewController.h"

class KT_MyBankViewController : public ViewController {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadControll();
    void cancelAction();

    std::shared_ptr<ImageView> aimageView;  // the bank's logo
    std::shared_ptr<Label> nameLabel;       // the bank's name
    std::shared_ptr<Label> numberLabel;     // the masked card number
    std::shared_ptr<Label> userLabel;       // the holder's name

    // "**** **** *** " and the last four characters (what there is of a shorter number).
    static std::string maskedCardNumber(const Value& cardNo);

private:
    void apply(const Value& answer);
    PageLoad card_;
};
