#pragma once
// AutomaticBidViewController: the older automatic-bidding page "自动投标". No page
// of the app opens it; the runner can.
//
// Each time it is about to show, it forgets what the member chose on the rule
// and asks "/user" whether the user has a transaction password: without one, the
// alert "请设置交易密码" leads to the older set-transaction-password page (with
// "bank" at "1"); with one, the settings ("/zdtzTo") are loaded into `dic` and the
// four rows (AutomaticMoneyCell ... AutomaticFourthCell) are rebuilt from them.
//
// The member's changes to the header switch, the whole-balance switch and the
// two amounts are kept by the page (`choices`), so that they survive the table
// rebuilding its rows; the conditions row is set from `dic` whenever it is
// built. They are the form's, never the settings store's: they go as the page
// shows again, and with the page itself after a save whose outcome is not
// known (the page is made anew). Until the rule came no switch shows a state
// and no amount or bound shows. "保存" sends
// the whole rule, "重置" fixed values, both with the transaction password, to
// "/zdtzSave", one at a time. While the rule is asked for (again, as the page
// shows), the conditions' switches and the fields wait for it: what the member
// sets then stands over its answer. Nothing is saved before the settings have come (a
// refused settings answer is none): the rows' blanks would overwrite the
// member's rule. A field with no value yet sends an empty value, never "(null)".
// While the password is edited the page rises above the keyboard.
#include <memory>
#include <optional>
#include <string>

#include "foundation/NotificationCenter.h"
#include "foundation/Value.h"
#include "invest/AutomaticFourthCell.h"
#include "invest/AutomaticSecondCell.h"
#include "invest/AutomaticThirdCell.h"
#include "ui/FreshForm.h"
#include "ui/PageLoad.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/Controls.h"
#include "uikit/TableView.h"
#include "uikit/TextField.h"
#include "uikit/ViewController.h"

class AutomaticBidViewController : public ViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate,
                                   public TextFieldDelegate,
                                   public AlertViewDelegate,
                                   public FreshForm::Anew {
public:
    ~AutomaticBidViewController() override;

    // What the member set on the rule since it came; unset: the rule's own.
    struct Choices {
        std::optional<bool> on;            // the header switch
        std::optional<bool> wholeBalance;  // "余额全部投资"
        std::optional<std::string> top;    // "单笔最高限额", a number typed
        std::optional<std::string> leave;  // "保留金额", a number typed
    };
    const Choices& choices() const { return choices_; }
    // Made again after an outcome not known (FreshForm.h): nothing to hand on.
    std::shared_ptr<ViewController> anew() const override;

    // Made on first use: the view's bounds, grouped, no separators.
    std::shared_ptr<TableView> tableView();
    // The whole settings answer; absent until it arrives.
    Value dic;
    std::shared_ptr<AutomaticSecondCell> secondCell;
    std::shared_ptr<AutomaticThirdCell> thirdCell;
    std::shared_ptr<AutomaticFourthCell> fourthCell;
    // The switch of the section-0 header, replaced each time that header is built.
    std::shared_ptr<Switch> onSwitch;
    // The alert "请设置交易密码", kept to tell its button apart.
    std::shared_ptr<AlertView> alertView;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    long numberOfSectionsInTableView(TableView&) override { return 4; }
    long numberOfRowsInSection(TableView&, long) override { return 1; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) override;
    double heightForHeaderInSection(TableView&, long section) override { return section == 3 ? 0.001 : 47; }
    double heightForFooterInSection(TableView&, long section) override { return section == 3 ? 71 : 0.001; }

    void setingLight();
    void balanceInvest();
    // A switch of the conditions row turned.
    void conditionSwitched(Switch& sender);
    bool textFieldShouldBeginEditing(TextField& field) override;
    void textFieldDidBeginEditing(TextField& field) override;
    void textFieldDidEndEditing(TextField& field) override;
    void keyboardShown(const Notification& notification);
    // One floating-point number and nothing but blanks around it.
    static bool isPureFloat(const std::string& text);
    void saveSet();
    void resetSet();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;
    void cancelAction();
    void fingerTapped();

    bool saving() const { return save_.inFlight(); }

private:
    void loadUser();
    void askForTransactionPassword();
    void loadSettings();
    // Whether the rule has come; otherwise the member is told and it is asked for
    // again (or, without a transaction password, asked to set one).
    bool settingsReady();
    // Whether the rows show the rule the service holds now: not while it (or the
    // user record that asks for it) is out, when `then` waits for it; the rows
    // are rebuilt from its answer, over whatever was set meanwhile.
    bool rowsReady(std::function<void()> then);
    static void refuse(const Value& answer);
    // The whole-balance state of the amount row: on bids the whole balance.
    void showWholeBalance(bool on);
    std::shared_ptr<TextField> passwordField() const;
    // The rule (`dic`) and what the member set on it, on every row the page
    // keeps, in sight or not.
    void showRule();
    bool ruleOn() const;
    void fillAmounts();
    void fillConditions();
    std::shared_ptr<TableView> tableView_;
    Choices choices_;
    PageLoad user_;
    PageLoad settings_;
    // The save and the reset: one at a time.
    Submission save_;
};
