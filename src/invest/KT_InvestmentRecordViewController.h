#pragma once
// "投资记录": who has invested in one project, when and how much, ten a page.
// The product detail sets the project id (ID) and pushes the page; page 1 loads
// as the page loads, a pull-down loads page 1 again, a pull-up the next page.
//
// The paging follows the pager's rules (see Pager.h): the footer shows exactly
// when the page just received was full, a failed pull-up asks for the same page
// again, an answer overtaken by a newer load is dropped. An empty list shows one
// empty-list notice over the table, which stays pullable under it.
//
// The detail opens it for a member only: it closes when the session ends (the
// member's own phone is among the investors).
//
// The request keeps the service's own form: the paging values follow the id
// joined by "&" with no "?" before them, so the session token comes last as
// "?token=". The id itself is escaped as a path segment.
#include <memory>
#include <string>
#include <vector>

#include "components/RefreshControl.h"
#include "invest/Invest.h"
#include "ui/KT_GeneralViewController.h"
#include "uikit/TableView.h"

class ReminderView;

class KT_InvestmentRecordViewController : public Paged<KT_GeneralViewController>,
                                          public TableViewDataSource,
                                          public TableViewDelegate {
public:
    std::string ID;
    std::string apr;  // the last answer's "apr"; not shown
    std::shared_ptr<TableView> tableView;
    // The records shown, in the service's order.
    std::vector<Invest> records;
    // The empty-list notice while it shows (null otherwise).
    std::shared_ptr<ReminderView> reminderView() const;

    void loadView() override;
    void viewDidLoad() override;
    void addRefreshing();

    void loadDataWithPageNumber(long long pageNumber) override;
    void leftButton() override;
    void rightButton() override {}
    void configurationNavigationController() override;
    void cancelAction();

    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView&, IndexPath indexPath) override;
};
