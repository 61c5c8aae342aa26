#pragma once
// The combined top-up and withdrawal page. A segmented control on the navigation
// bar switches between top-up ("充值") and withdrawal ("提现"); both share one
// form: the balance, an amount, the transaction password, the bank line and one
// submit button. Every appearance loads the bound card with the balance
// ("/rechargeTo") and the withdrawal terms ("/cashTo").
//
//  - Top-up: the service confirms the order ("/rechargeSave") and answers with a
//    gateway form, paid on the payment page (KT_WebPayController).
//  - Withdrawal: one request ("/cashSave"); the shown balance goes down by the
//    amount, in cents, until the next load brings the service's figure.
//  - No card: the page offers the binding page, which then returns to the root.
//
// `str` is the mode: "充值记录" top-up, "提现记录" withdrawal (also the title of
// the record button on the bar and of the record list it opens). Until a mode is
// rendered (a load with a bound card, or a segment tap) the submit button has no
// title and does nothing.
//
// Submissions move money: taps are ignored while one is in flight and a failed
// transport is told. Nothing is sent from data that has not come: a top-up tap
// before the bound card arrived, or a withdrawal tap before its terms ("/cashTo")
// arrived, tells the transport-failure alert and asks for them again; without
// a bound card the tap offers the binding page again. Until the terms come the
// withdrawal names no card and no fee. A withdrawal the service accepts takes
// the amount off the balance shown, in cents, and only when a balance is shown;
// after every answer to a withdrawal (accepted, refused, or lost: its result not
// known, the records named, the amount and the password emptied) the balance
// and the terms are asked for again (they show Figures::Money), so the month's
// count and fee shown are the service's. A reload keeps what was typed; only a
// change of mode empties the form.
// Amounts and the password go into the withdrawal's query encoded. The
// segmented control and the record button are on the shared navigation bar
// only while the page shows, whichever way it is left.
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/Controls.h"
#include "uikit/Label.h"
#include "uikit/TextField.h"
#include "ui/PageLoad.h"
#include "ui/Submission.h"
#include "uikit/ViewController.h"

class KT_ChongzhiAndTixianController : public ViewController,
                                       public AlertViewDelegate,
                                       public TextFieldDelegate,
                                       public FreshForm::Anew {
public:
    // Made again after an outcome not known (FreshForm.h), on the segment it
    // showed: the withdrawal's records, which the member is sent to, are its.
    // The purse's balance it was handed is not (a figure from before).
    std::shared_ptr<ViewController> anew() const override;
    static constexpr const char* kTopUpMode = "充值记录";
    static constexpr const char* kWithdrawalMode = "提现记录";
    static constexpr int kSubmitTag = 1000;
    static constexpr int kRecordButtonTag = 1212;
    static constexpr int kFeeIconTag = 2000;
    static constexpr int kFeeHeadingTag = 2001;
    static constexpr int kFeeTextTag = 2002;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The purse hands over the balance it shows ("%@元" of its "ableMoney"); not read.
    void setMoney(const std::string& m) { money = m; }
    std::string money;

    std::string str = kTopUpMode;
    std::shared_ptr<SegmentedControl> segmented;
    std::shared_ptr<TextField> tf;    // amount
    std::shared_ptr<TextField> atf;   // transaction password
    std::shared_ptr<Label> bLabel;    // bank line
    std::shared_ptr<Label> bbbLabel;  // withdrawal fee text
    std::shared_ptr<Label> moneyLabel;
    std::shared_ptr<Button> submitButton;
    Value dic;   // last "/rechargeTo" answer with a bound card
    Value dicu;  // last "R0001" answer of "/cashTo"
    std::shared_ptr<AlertView> alertView0, alertView1, alertView2;

    void loadControll();
    void changeSegment();
    void chongzhi(const std::string& mode);
    void sureChongzhi();
    void suretixian();
    void submitBeforeRendering();
    void InputRecord(Button& sender);
    void forgotPassword();
    void cancelAction();
    void fingerTapped();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

    bool submitting() const { return submission_.inFlight(); }
    // The record button on the navigation bar, when there is one.
    std::shared_ptr<Button> recordButton() const;

private:
    void loadRecharge();
    void showCard(const Value& answer);
    void refuseCard(const Value& answer);
    // alertView0, which leads to the binding page.
    void tellNoCard();
    void loadCash();
    void takeFurnitureOffBar();
    void showBalance(const Value& amount);
    void fillWithdrawalTexts();
    void clearFields();
    bool rendered_ = false;
    long segment_ = 0;     // the segment it opens on
    bool noCard_ = false;  // the last card answer said no card is bound
    PageLoad recharge_;    // the bound card and the balance
    PageLoad cash_;        // the withdrawal terms
    Submission submission_;
};
