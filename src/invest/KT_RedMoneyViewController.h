#pragma once
// "选择红包": the red packets offered for one investment. The user marks any of
// them; the marked sum must stay within the limit the confirmation worked out
// from the amount. Going over it shows "已超出红包使用限额" and clears the whole
// choice. Each time the page leaves the screen (back button or swipe) it hands
// the marked sum and packets back to the confirmation. Marks start cleared on
// every visit. A packet without an id cannot be marked: the service could not be
// told which one was spent. A tap anywhere on a row works as its mark button.
#include <functional>
#include <memory>
#include <vector>

#include "invest/Hongbao.h"
#include "ui/KT_GeneralViewController.h"
#include "ui/ReminderView.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/TableView.h"

class KT_RedMoneyViewController : public KT_GeneralViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public AlertViewDelegate {
public:
    using SuccessfulSum = std::function<void(double sum, const HongbaoList& chosen)>;

    // The confirmation's own list: marks set here live in the shared records.
    void setSumHongbaoArray(const std::shared_ptr<HongbaoList>& list);
    std::shared_ptr<HongbaoList> sumHongbaoArray = std::make_shared<HongbaoList>();
    double freeMoney = 0;
    SuccessfulSum successfulSum;
    void returnSumMoney(SuccessfulSum callback) { successfulSum = std::move(callback); }
    // The marked packets in the order they were marked, and their sum.
    HongbaoList ableRedMoneyArray;
    double sumRedMoney = 0;

    std::shared_ptr<TableView> tableView;
    std::shared_ptr<ReminderView> reminderView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftButton() override;
    void rightButton() override {}
    void configurationNavigationController() override;
    void notice(Control& sender) override;

    void clickAction(Button& sender);
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    // A tap on the row marks it as its button does.
    void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

private:
    void clearChoice();
};
