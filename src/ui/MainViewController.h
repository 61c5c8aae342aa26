#pragma once
// MainViewController: the base of the paged list pages. Its view holds one
// grouped table filling it, with a pull-to-refresh header (calling loadNewData)
// and a load-more footer (calling loadMoreData) that starts hidden. The paging
// members (PagedList.h) come with it: `pager` already drives this table, header
// and footer; see Pager.h for the rules. A list that pages through the pager is
// a Paged<MainViewController> and writes only its loadDataWithPageNumber.
//
// The hooks are empty here: the base sends no request. A subclass calls the
// base's viewDidLoad first, then its own set-up (usually pager.setEmptyNotice
// and loadNewData). Rows: one section of dataArray.size() rows, plain cells of
// reuse identifier "cell"; subclasses answer their own cells and, when they keep
// their records elsewhere, their own row count.
#include <memory>
#include <optional>
#include <vector>

#include "components/RefreshControl.h"
#include "foundation/Value.h"
#include "ui/PagedList.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

class MainViewController : public ViewController, public TableViewDataSource, public TableViewDelegate, public PagedList {
public:
    void viewDidLoad() override;

    // Made on first use: grouped, filling the view and following its size, data
    // source and delegate this page.
    std::shared_ptr<TableView> tableView();
    void setTableView(std::shared_ptr<TableView> table) { tableView_ = std::move(table); }
    // The records shown, one per row.
    std::vector<Value> dataArray;

    // The table's header and footer (null before viewDidLoad).
    std::shared_ptr<RefreshHeader> refreshHeader() const { return pager.header(); }
    std::shared_ptr<RefreshFooter> refreshFooter() const { return pager.footer(); }

    long numberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

    // The fixed heights of a list, answered to its table: every row, and every
    // section's header and footer. Where one is not set the table's own applies.
    // A page sets them when it is made; one whose heights vary answers them itself.
    struct Heights {
        std::optional<double> row, header, footer;
    };
    Heights heights;
    double heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView& tableView, long section) override;
    double heightForFooterInSection(TableView& tableView, long section) override;

    // The back button of these pages: the older look of BackButton, calling
    // cancelAction ("cancelAction:").
    void installBackButton();
    // Leaves the page: pops it (pages that do more on the way out say so).
    virtual void cancelAction();

    // Left and right swipes on the table, logged by handleSwipeGesture.
    void addSwipeGesture();
    void handleSwipeGesture(GestureRecognizer& recognizer);

private:
    std::shared_ptr<TableView> tableView_;
};
