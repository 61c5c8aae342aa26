#pragma once
// KT_HongbaoViewController: the red packets of one state ("0" not yet used, "1"
// used, "2" expired), ten a page, made from its interface file by the
// red-packet page, which sets `statue` before the page's view loads. The page
// asks for its first page as soon as its view loads.
//
// Paging follows the shared rules (ui/Pager.h): the list is replaced when a
// pull's answer arrives (never emptied while the request runs), a failed load
// keeps the rows and the page number, and the empty-list notice covers the list
// only while it holds nothing (the list stays pullable under it). The service's
// result code is not looked at: an answer without "userHongbaoItem" is a page
// without entries.
#include <memory>
#include <string>
#include <vector>

#include "rewards/KT_Hongbao.h"
#include "ui/PagedTableController.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

class KT_HongbaoViewController : public Paged<PagedTableController> {
public:
    static constexpr long long kPageSize = 10;
    static constexpr const char* kReuseIdentifier = "TouziDetailCell";

    void setStatue(const std::string& s) { statue = s; }

    void loadView() override;
    void viewDidLoad() override;
    void loadDataWithPageNumber(long long pageNumber) override;

    long numberOfRowsInSection(TableView&, long) override { return (long)dataArray.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath) override;

    std::string statue;
    std::vector<KT_Hongbao> dataArray;
};
