#pragma once
// KT_TouziDetailViewController "投资记录": the member's own investments in the
// service's order, ten a page, pulled down to reload and up for more. Opened
// from the purse. Paging follows the shared rules (ui/Pager.h); an answer other
// than "R0001" is told in an alert with the service's message.
#include <memory>
#include <vector>

#include "ui/InvestRecord.h"
#include "wallet/PurseRecordList.h"

class KT_TouziDetailViewController : public PurseRecordList<InvestRecord> {
public:
    static constexpr long long kPageSize = 10;

    void viewDidLoad() override;

    void loadDataWithPageNumber(long long page) override;

    double heightForHeaderInSection(TableView&, long section) override;
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) override;

protected:
    void fill(KT_TouziDetailCell& cell, const InvestRecord& record) override { cell.setRecord(record); }
};
