#pragma once
// PagedTableController: the base of the list pages that are plain view
// controllers made from an interface file: one table (`tableView`, the page's
// outlet, which the page makes and hands to its pager) whose data source and
// delegate the page is, and the paging members (PagedList.h). A list that pages
// through the pager is a Paged<PagedTableController>.
#include <memory>

#include "ui/PagedList.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

class PagedTableController : public ViewController, public TableViewDataSource, public TableViewDelegate, public PagedList {
public:
    std::shared_ptr<TableView> tableView;
};
