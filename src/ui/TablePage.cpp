/*
 * Builds a page's table: the page becomes its data source and delegate, and the mask makes it
 * follow its container's size. install sizes the table to root's bounds, adds it, then sets root
 * as the page's view.
 */
#include "ui/TablePage.h"

namespace TablePage {

std::shared_ptr<TableView> table(ViewController& page, Rect bounds, TableViewStyle style) {
    auto table = make<TableView>(bounds, style);
    table->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;
    table->setDataSource(page.selfAs<TableViewDataSource>());
    table->setDelegate(page.selfAs<TableViewDelegate>());
    return table;
}

std::shared_ptr<TableView> install(ViewController& page, const std::shared_ptr<View>& root, TableViewStyle style) {
    auto list = table(page, root->bounds(), style);
    root->addSubview(list);
    page.setView(root);
    return list;
}

}  // namespace TablePage
