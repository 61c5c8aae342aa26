#pragma once
// MainViewController: the base of the paged list pages. Its view holds one
// grouped table filling it, with a pull-to-refresh header (calling loadNewData)
// and a load-more footer (calling loadMoreData) that starts hidden. The paging
// state (pageNumber, isPullRefresh) lives in `pager`, which already drives this
// table, header and footer; see Pager.h for the rules and the usual
// loadNewData / loadMoreData / loadDataWithPageNumber of a list.
//
// The hooks are empty here: the base sends no request. A subclass calls the
// base's viewDidLoad first, then its own set-up (usually pager.setEmptyNotice
// and loadNewData). Rows: one section of dataArray.size() rows, plain cells of
// reuse identifier "cell"; subclasses answer their own cells and, when they keep
// their records elsewhere, their own row count.
#include <memory>
#include <vector>

#include "components/RefreshControl.h"
#include "foundation/Value.h"
#include "ui/Pager.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

class MainViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    void viewDidLoad() override;

    // Made on first use: grouped, the view's bounds, data source and delegate this page.
    std::shared_ptr<TableView> tableView();
    void setTableView(std::shared_ptr<TableView> table) { tableView_ = std::move(table); }
    // The records shown, one per row.
    std::vector<Value> dataArray;
    long long pageNumber() const { return pager.pageNumber(); }
    void setPageNumber(long long n) { pager.setPageNumber(n); }
    bool isPullRefresh() const { return pager.isPullRefresh(); }
    void setIsPullRefresh(bool b) { pager.setIsPullRefresh(b); }
    Pager pager;

    // The table's header and footer (null before viewDidLoad).
    std::shared_ptr<RefreshHeader> refreshHeader() const { return pager.header(); }
    std::shared_ptr<RefreshFooter> refreshFooter() const { return pager.footer(); }

    // Hooks of the paging pattern, empty here.
    virtual void loadNewData() {}
    virtual void loadMoreData() {}
    virtual void loadDataWithPageNumber(long long pageNumber) {}

    long numberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

    // Left and right swipes on the table, logged by handleSwipeGesture.
    void addSwipeGesture();
    void handleSwipeGesture(GestureRecognizer& recognizer);

private:
    std::shared_ptr<TableView> tableView_;
};
