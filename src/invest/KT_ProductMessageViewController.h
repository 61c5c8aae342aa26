#pragma once
// "项目信息": a project's description and its repayment plan. The product detail
// hands over the project's id (aID), its text and verification record, and
// pushes the page; the page asks once, as it loads, for "/repaymentInfo/<id>".
//
// Section "   项目详情" holds one row with four text blocks; section "   还款计划"
// a heading row, one row per instalment and a subtotal row with the plan's
// totals. A total the answer lacks (or sends as null) shows "0". The detail
// opens it for a member only: it closes when the session ends.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "invest/Repayment.h"
#include "invest/VerifyInfo.h"
#include "ui/KT_GeneralViewController.h"
#include "ui/PageLoad.h"
#include "uikit/TableView.h"

class KT_ProductMessageViewController : public KT_GeneralViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate {
public:
    std::string aID;
    std::string baseInfo;
    VerifyInfoPtr verifyInfo;
    // "￥%@" of the answer's totals ("" before the answer).
    std::string account, capital, interest;
    // The four description texts by key ("debtMess", "content", "useReason", "paymentSource").
    std::map<std::string, std::string> itemDetailDic;
    std::vector<Repayment> repayments;
    std::shared_ptr<TableView> tableView;

    // A subtotal column: the total without its "￥", "0" when the answer had none.
    static std::string subtotalText(const std::string& total);

    void loadView() override;
    void viewDidLoad() override;
    void initializeData() override;
    void leftButton() override;
    void rightButton() override {}
    void configurationNavigationController() override;
    void cancelAction();

    long numberOfSectionsInTableView(TableView&) override { return 2; }
    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView&, long section) override { return 30; }
    double heightForFooterInSection(TableView&, long section) override { return 0; }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) override;

private:
    void load();
    void showPlan(const Value& answer);
    PageLoad plan_;
};
