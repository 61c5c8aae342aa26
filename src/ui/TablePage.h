#pragma once
// The interface file most table pages share: one table of `style` filling
// `root` (flexible width and height), `root` made the page's view, and the page
// the table's data source and delegate. Answers the table.
//
// A page's table fills its page's view and follows its size: the view is made
// the size of the screen and laid out between the bars only later, so a table
// that kept the first size would run under the screen's edge.
#include <memory>

#include "uikit/TableView.h"
#include "uikit/ViewController.h"

namespace TablePage {
// A table of `style` filling a view of `bounds` and following its size, whose
// data source and delegate are the page (not yet in any view).
std::shared_ptr<TableView> table(ViewController& page, Rect bounds, TableViewStyle style);
std::shared_ptr<TableView> install(ViewController& page, const std::shared_ptr<View>& root, TableViewStyle style);
}  // namespace TablePage
