#pragma once
// The interface file most table pages share: one table of `style` filling
// `root` (flexible width and height), `root` made the page's view, and the page
// the table's data source and delegate. Answers the table.
#include <memory>

#include "uikit/TableView.h"
#include "uikit/ViewController.h"

namespace TablePage {
std::shared_ptr<TableView> install(ViewController& page, const std::shared_ptr<View>& root, TableViewStyle style);
}  // namespace TablePage
