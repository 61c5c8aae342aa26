#pragma once
// The older withdrawal page "我要提现" (no page of the app opens it). Each
// appearance (and each pull-down) asks whether a card is bound ("/bankTo") and
// then, while a user id is stored, loads the figures ("/cashTo"): the available
// balance, the amount that may be withdrawn and the free withdrawals left this
// month. The application row takes the amount (checked by the service when its
// editing ends, "/cashChange") and the transaction password, names the card and
// applies ("/cashSave"). No card leads to the older add-card page, missing
// real-name verification to one of the older real-name pages (with the session
// key "bank" set to "1"); the back button removes "bank".
//
// Amounts and the password go into the queries encoded; after any answer to an
// application the figures are asked for again (they show Figures::Money), and
// after one whose result is not known the amount and the password are empty,
// and nothing is sent until both are typed again; an application is sent
// once until its answer arrives, and never before the card and the figures came
// (it waits for them, or is told how they ended and they are asked for again; a
// failed card load is told at once); a pull-down always ends, also when the
// figures are not asked for.
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "ui/MainViewController.h"
#include "ui/PageLoad.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/TextField.h"
#include "ui/ApplyWithdrawCell.h"

class MyWithdrawDepositViewController : public MainViewController,
                                        public TextFieldDelegate,
                                        public AlertViewDelegate,
                                        public FreshForm::Anew {
public:
    // Made again after an outcome not known (FreshForm.h): nothing to hand on.
    std::shared_ptr<ViewController> anew() const override { return make<MyWithdrawDepositViewController>(); }
    Value dic;  // the last "/cashTo" answer with "R0001"
    std::shared_ptr<ApplyWithdrawCell> topCell;
    std::shared_ptr<AlertView> alertView0, alertView1, alertView2;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadNewData() override;
    void loadMoreData() override;
    void configurationNavigationController();
    void cancelAction() override;
    void InputRecord();
    void handleTapGesture();
    void textFieldDidEndEditing(TextField& textField) override;
    void submitAction();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;
    // Not wired to any control: the withdrawal terms article.
    void explainButtonAction();
    // Not registered for the keyboard's notices: moves the page above a keyboard
    // whose frame ends at `keyboardEnd`, and shows the application row.
    void keyboardShown(Rect keyboardEnd, double duration);
    void keyBoardDidApper();

    long numberOfSectionsInTableView(TableView&) override { return 2; }
    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView&, long) override { return 0.001; }
    double heightForFooterInSection(TableView&, long section) override { return section == 1 ? 200 : 0.001; }

    bool submitting() const { return submission_.inFlight(); }

private:
    void showBank(const Value& answer);
    void loadCash();
    void endRefreshing();
    PageLoad bank_;
    PageLoad cash_;
    PageLoad verification_;   // which verification page the member needs
    Submission amountCheck_;  // "/cashChange"
    Submission submission_;
};
