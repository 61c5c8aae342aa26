#pragma once
// PurseRecordList<Record>: the purse's record lists (funds, own investments,
// repayments, top-ups and withdrawals). A plain table fills the page; its rows
// are `dataArray`, in service order, each drawn by the shared record row
// (KT_TouziDetailCell, scaled 80 high, not selectable) as the list's fill()
// says; the list pages through its pager. setUpList gives it the purse's grey,
// the row and the purse's back button, which calls cancelAction: the list's
// overlay goes and the page pops, unless the list leaves otherwise.
#include <memory>
#include <vector>

#include "ui/PagedTableController.h"
#include "ui/KT_TouziDetailCell.h"

class PurseRecordListBase : public Paged<PagedTableController> {
public:
    void loadView() override;
    double heightForRowAtIndexPath(TableView&, IndexPath) override;
    virtual void cancelAction();

protected:
    void setUpList();
    // The row of indexPath, dequeued as the record row (null when it is none).
    static std::shared_ptr<KT_TouziDetailCell> recordRow(TableView& table, IndexPath indexPath);
};

template <typename Record>
class PurseRecordList : public PurseRecordListBase {
public:
    std::vector<Record> dataArray;

    long numberOfRowsInSection(TableView&, long) override { return (long)dataArray.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath indexPath) override {
        auto cell = recordRow(table, indexPath);
        if (!cell) return make<TableViewCell>();
        if ((size_t)indexPath.row < dataArray.size()) fill(*cell, dataArray[(size_t)indexPath.row]);
        return cell;
    }

protected:
    // Shows one record in its row.
    virtual void fill(KT_TouziDetailCell& cell, const Record& record) = 0;
};
