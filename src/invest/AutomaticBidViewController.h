#pragma once
// AutomaticBidViewController: the older automatic-bidding page "自动投标". No page
// of the app opens it; the runner can.
//
// Each time it is about to show, it forgets the four scratch keys and asks
// "/user" whether the user has a transaction password: without one, the alert
// "请设置交易密码" leads to the older set-transaction-password page (with "bank"
// at "1"); with one, the settings ("/zdtzTo") are loaded into `dic` and the four
// rows (AutomaticMoneyCell ... AutomaticFourthCell) are rebuilt from them.
//
// The user's changes to the header switch, the whole-balance switch and the two
// amounts live in the user-defaults store under "setingLight", "balanceInvest",
// "secondField" and "thirdField", so that they survive the table rebuilding its
// rows; the conditions row is set from `dic` whenever it is built. "保存" sends
// the whole rule, "重置" fixed values, both with the transaction password, to
// "/zdtzSave", one at a time. While the rule is asked for (again, as the page
// shows), the conditions' switches and the fields wait for it: what the member
// sets then stands over its answer. Nothing is saved before the settings have come (a
// refused settings answer is none): the rows' blanks would overwrite the
// member's rule. A field with no value yet sends an empty value, never "(null)".
// While the password is edited the page rises above the keyboard.
#include <memory>
#include <string>

#include "foundation/NotificationCenter.h"
#include "foundation/Value.h"
#include "invest/AutomaticFourthCell.h"
#include "invest/AutomaticSecondCell.h"
#include "invest/AutomaticThirdCell.h"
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
                                   public AlertViewDelegate {
public:
    // The scratch keys.
    static constexpr const char* kSetingLight = "setingLight";
    static constexpr const char* kBalanceInvest = "balanceInvest";
    static constexpr const char* kSecondField = "secondField";
    static constexpr const char* kThirdField = "thirdField";

    ~AutomaticBidViewController() override;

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
    std::shared_ptr<TableView> tableView_;
    PageLoad user_;
    PageLoad settings_;
    // The save and the reset: one at a time.
    Submission save_;
};
