#pragma once
// The interface file most table pages share: one table of `style` filling
// `root` (flexible width and height), `root` made the page's view, and the page
// the table's data source and delegate. Answers the table.
#include <memory>

#include "uikit/TableView.h"
#include "uikit/ViewController.h"

namespace TablePage {
// A table of `frame` and `style` whose data source and delegate are the page (not yet in any view).
std::shared_ptr<TableView> table(ViewController& page, Rect frame, TableViewStyle style);
std::shared_ptr<TableView> install(ViewController& page, const std::shared_ptr<View>& root, TableViewStyle style);
}  // namespace TablePage
