#pragma once
// KT_MoneyRecordController "资金记录": the movements of the member's funds, ten a
// page, opened from the purse's menu. Paging follows the shared rules
// (ui/Pager.h). An answer other than "R0001" is told in an alert with the
// service's message; a pull-down that the service refuses leaves the list empty.
#include <memory>
#include <vector>

#include "ui/MoneyRecord.h"
#include "wallet/PurseRecordList.h"

class KT_MoneyRecordController : public PurseRecordList<MoneyRecord> {
public:
    static constexpr long long kPageSize = 10;

    void viewDidLoad() override;

    void loadDataWithPageNumber(long long page) override;



protected:
    void fill(KT_TouziDetailCell& cell, const MoneyRecord& record) override { cell.setMoneyRecord(record); }
};
