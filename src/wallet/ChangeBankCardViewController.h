#pragma once
// The older bound-card page "我的银行卡" (no page opens it): the holder, the card
// number, the bank and the branch from "/bankTo" (loaded on every appearance),
// and a button that offers the customer-service hotline for a change of card.
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "ui/PageLoad.h"
#include "uikit/Button.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

class ChangeBankCardViewController : public ViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate {
public:
    std::shared_ptr<TableView> tableView();
    std::vector<std::string> contentArray;  // the four row titles
    Value dic;                              // the last "/bankTo" answer with "R0001"

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void cancelAction();
    void changeBankCard();

    long numberOfRowsInSection(TableView&, long) override { return 4; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView&, long) override { return 0.001; }

    // The detail shown on a row (0 holder, 1 card, 2 bank, 3 branch).
    std::string detailForRow(long row) const;

private:
    PageLoad card_;
    std::shared_ptr<TableView> tableView_;
};
