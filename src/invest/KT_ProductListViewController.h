#pragma once
// The product list, root page of the second tab: the platform's projects ten at
// a time, under a bar of three drop-down filters (type, term, order), with
// pull-to-refresh and load-more. A tapped row opens the product's detail.
//
// It reloads page 1 each time it appears (so the first display asks for page 1
// twice: once from its set-up, once on appearing) and asks the user centre
// whether the login still holds. Paging follows the pager's rules: a later
// page-1 load supersedes a load-more still out, whose answer is then dropped,
// and a failed or refused load-more leaves the page number where it was. A
// refused page is told with "取消" and "确定".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/DropDownMenu.h"
#include "components/RefreshControl.h"
#include "ui/KT_GeneralViewController.h"
#include "ui/Session.h"
#include "uikit/TableView.h"

class KT_ProductListViewController : public Paged<KT_GeneralViewController>,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public DropDownMenuDataSource,
                                     public DropDownMenuDelegate,
                                     public Session::OpenToVisitors {
public:
    static constexpr int kPageSize = 10;

    // The interface file's views: the table fills the page.
    void loadView() override;

    // Set-up hooks.
    void initializeData() override;
    void loadDataWithPageNumber(long long pageNumber) override;
    void leftButton() override {}
    void rightButton() override {}
    void configurationNavigationController() override;
    void configurationRefreshing() override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Table.
    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView&, long section) override;
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) override;
    void didSelectRowAtIndexPath(TableView&, IndexPath indexPath) override;

    // Filter bar.
    long numberOfColumnsInMenu(DropDownMenu&) override { return 3; }
    long numberOfRowsInColumn(DropDownMenu&, long column) override;
    std::string titleForRowAtIndexPath(DropDownMenu&, DropDownIndexPath indexPath) override;
    void didSelectRowAtIndexPath(DropDownMenu&, DropDownIndexPath indexPath) override;

    // The list address for the current filters and a page.
    std::string listUrl(long long pageNumber) const;

    std::shared_ptr<TableView> tableView;
    std::shared_ptr<DropDownMenu> menu;
    std::vector<std::string> itemTypeNamesArray, itemLimitTimesArray, itemSortNamesArray;
    std::map<std::string, std::string> itemtypesDictionary, itemLimitTimesDictionary, itemSortsDictionary;
    std::string currentItemString, currentLimitTimeString, currentSortString;
    bool isLogin = false;

    // The list is the same for a visitor: only the login mark goes.
    void sessionEnded() override { isLogin = false; }

private:
    void probeUserCenter();
    const std::vector<std::string>* titlesOfColumn(long column) const;
};
