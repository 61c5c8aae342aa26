#pragma once
// The older top-up page "我的充值" (no page of the app opens it): the account name
// and the bound card from "/rechargeTo", an amount and the transaction password,
// and "前往充值", which asks the service for a bank-card kit order
// ("/rechargeSave" as a GET) and pays it on the kit payment page
// (CardPayViewController). The bar's "充值记录" opens the older top-up records.
//
// It loads on every appearance, and only while a user id is stored. No card (or
// the service's "M00010") leads to the older add-card page with the session key
// "bank" set to "1"; any other refusal leads back out. The back button removes
// "bank".
//
// The form is built by the first answer and kept; every later load empties
// its two fields as it goes out (what is typed while it is out stands). A top-up is sent once until the page is next shown (also after
// a failed transport), and not before the bound card came (told, and loaded
// again); its values go into the query encoded.
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "ui/GroupView.h"
#include "ui/PageLoad.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/Label.h"
#include "uikit/TextField.h"
#include "uikit/ViewController.h"

class MyTopUpViewController : public ViewController, public TextFieldDelegate, public AlertViewDelegate {
public:
    std::shared_ptr<Label> userNameLabel;
    std::shared_ptr<Label> bankIDLabel;
    std::shared_ptr<GroupView> topGroupView;     // amount
    std::shared_ptr<GroupView> bottomGroupView;  // transaction password
    Value dic;                                   // the last "/rechargeTo" answer with a bound card
    bool isSubmit = false;
    std::shared_ptr<AlertView> alertView0, alertView1, alertView2;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void configurationNavigationController();
    void InputRecord();
    void addControlView();
    void submitButtonAction();
    void cancelAction();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;
    // The minimum-amount check; the amount field has no delegate, so nothing calls it.
    void textFieldDidEndEditing(TextField& textField) override;

private:
    void load();
    void showCard(const Value& answer);
    void tellNoCard();  // alertView0
    std::shared_ptr<Button> submitButton_;
    PageLoad recharge_;
    Submission submission_;
};
