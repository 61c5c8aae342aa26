#pragma once
// "自动投资": switch automatic investment on or off and set the largest amount one
// automatic investment may take. The purse opens it (for a verified user only).
//
// Each time the page is about to show it reads the settings ("/zdtzTo"); a
// refused answer is shown and closes the page. The maximum can be typed only
// while the switch is on; it may not be more than the usable balance, compared
// with its decimals, when the field ends editing and again when saving. Saving
// ("/zdtzSave") sends the switch, the maximum and the transaction password; one
// save at a time. Nothing is saved before the settings have come: the switch
// and the maximum would overwrite the member's saved ones; the switch waits for
// them too (the field opens with it), also while they are asked for again (on
// coming back, after any answer to a save), and so does the maximum's field:
// what the member sets stands over the answer. A saved setting is what the page shows (and sends) from then on.
// Until the settings came the switch is not shown (neither on nor off). After a
// save whose result is not known the page is made anew (FreshForm.h).
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "invest/KT_ZidongtouziThreeCell.h"
#include "ui/PageLoad.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/Controls.h"
#include "uikit/TableView.h"
#include "uikit/TextField.h"
#include "uikit/ViewController.h"

class KT_ZidongTouziController : public ViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public TextFieldDelegate,
                                 public AlertViewDelegate,
                                 public FreshForm::Anew {
public:
    // Made again after an outcome not known (FreshForm.h): nothing to hand on.
    std::shared_ptr<ViewController> anew() const override;
    std::shared_ptr<TableView> tableView;
    // The last settings answer "R0001" (absent until then).
    Value dic;
    bool OnSwitch = false;
    // The maximum the service holds ("autoTenderMoneyTop", or what was saved since); empty for none.
    std::string moneyTop;
    int btn = 0;   // borrow type 1 chosen (0 or 1)
    int btn2 = 0;  // borrow type 2 chosen (0 or 2)
    // The form row last handed to the table.
    std::shared_ptr<KT_ZidongtouziThreeCell> cell;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    long numberOfSectionsInTableView(TableView&) override { return 2; }
    long numberOfRowsInSection(TableView&, long) override { return 1; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView&, long section) override;
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) override;
    double heightForFooterInSection(TableView&, long section) override;

    void OnswitchThing(Switch& sender);
    bool textFieldShouldBeginEditing(TextField& field) override;
    void textFieldDidEndEditing(TextField& field) override;
    bool textFieldShouldReturn(TextField& field) override;
    void saveSet();
    void cancelAction();
    void fingerTapped();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;
    void choice(Button& sender);
    void choiceTwo(Button& sender);

    // Reads the borrow-type flags from a settings answer's "autoTenderBorrowType"
    // ("1,2" gives 1 and 2, "1" gives btn 1, "2" gives btn2 2); nil leaves them.
    void readBorrowType(const Value& borrowType);
    bool saving() const { return save_.inFlight(); }

private:
    void loadSettings();
    void setSwitch(bool on);
    void showSettings(const Value& answer);
    // Whether the typed maximum is more than the usable balance.
    bool aboveBalance(const std::string& typed) const;
    void refuseAboveBalance(TextField& field);
    std::weak_ptr<AlertView> refusedAlert_;
    PageLoad settings_;
    Submission save_;
};
