#include "ui/TablePage.h"

namespace TablePage {

std::shared_ptr<TableView> table(ViewController& page, Rect frame, TableViewStyle style) {
    auto table = make<TableView>(frame, style);
    table->setDataSource(page.selfAs<TableViewDataSource>());
    table->setDelegate(page.selfAs<TableViewDelegate>());
    return table;
}

std::shared_ptr<TableView> install(ViewController& page, const std::shared_ptr<View>& root, TableViewStyle style) {
    auto table = make<TableView>(root->bounds(), style);
    table->autoresizingMask = 18;  // flexible width and height
    root->addSubview(table);
    page.setView(root);
    table->setDataSource(page.selfAs<TableViewDataSource>());
    table->setDelegate(page.selfAs<TableViewDelegate>());
    return table;
}

}  // namespace TablePage
