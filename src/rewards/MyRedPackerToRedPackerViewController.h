#pragma once
// MyRedPackerToRedPackerViewController: the older list of the user's red packets
// of one state, pushed by the older red-packet centre. The state is chosen from
// a menu that drops down under the navigation bar when the title is tapped:
// "我的红包-未使用", "我的红包-已使用", "我的红包-已过期". A choice closes the
// panel and, once its animation time has passed, switches the title and the
// state and loads page 1 of it ("/hbList?Status=<0|1|2>&pager.pageNumber=n",
// the service's own page size).
//
// Paging follows the shared rules (ui/Pager.h): a replacing load empties the
// list when its answer arrives; the answer of a load that a later one replaced
// is dropped; the footer shows when a page brought 4 records or more; a failed
// load keeps the rows and the page number and says "加载错误". A switch whose
// load fails goes back to the state whose rows show (title, state and menu
// mark), so the next load-more never appends another state's page to them.
// The empty-list notice "暂时没有红包数据!!!" covers the list while it holds
// nothing; the list stays under it, pullable.
//
// The page puts a thin line along the bottom of the shared navigation bar while
// it shows; the line, and the panel if it is open, go when the page leaves
// (back button or swipe).
#include <memory>
#include <string>
#include <vector>

#include "components/DropDownPanel.h"
#include "rewards/MyRedPackerToRedPackerModel.h"
#include "ui/MainViewController.h"
#include "uikit/Button.h"

class MyRedPackerToRedPackerViewController : public Paged<MainViewController> {
public:
    static constexpr int kMenuTag = 500;
    static constexpr size_t kFullPage = 4;  // a page of this many records may have a next one

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void configurationNavigationController();

    void setCurrentTypeIndex(long long index);
    void titleButtonTapped();

    void loadDataWithPageNumber(long long pageNumber) override;

    // One data source and delegate for the list and the state menu (tag 500).
    long numberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView&, long) override { return 0.001; }
    double heightForFooterInSection(TableView& tableView, long section) override;
    void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

    // Made on first use: a plain table, tag 500, the page its data source and delegate.
    std::shared_ptr<TableView> menuTableView();

    long long currentTypeIndex = 0;
    std::vector<std::string> typeNames;
    std::shared_ptr<Button> titleButton;
    std::shared_ptr<DropDownPanel> dropdownView;  // made on the first tap of the title
    std::string markStr;                          // the chosen state's name: it selects the request
    std::vector<MyRedPackerToRedPackerModel> records;
    std::shared_ptr<View> navigationLine;         // along the bottom of the navigation bar

private:
    void attachNavigationLine();
    void showState(long long index);
    long long stateOf(const std::string& name) const;
    std::shared_ptr<TableView> menuTableView_;
    long long shownTypeIndex_ = 0;  // the state of the rows on screen
};
