#pragma once
// KT_TixianRecordController: the member's top-ups ("充值记录") or withdrawals
// ("提现记录"), page by page. The title, set by the opener before the page
// loads, is the only thing that selects the kind; any title but "充值记录" lists
// withdrawals.
//
// Opened from the top-up page (pushed), and by push routing for a top-up or a
// withdrawal notice (`PushMessage` "push": root of a presented navigation
// controller, with its own bar look; its back button then dismisses the whole
// presented stack instead of popping).
//
// Paging follows the shared rules (ui/Pager.h): ten records a page; only the
// latest load counts; the footer shows when the page just received was full;
// an empty answer shows the empty-list notice over the list only when the list
// holds nothing. The service's result code is not looked at: an answer without
// a list is a page without entries.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "wallet/PurseRecordList.h"
#include "ui/VoucherRecordModel.h"
#include "ui/WithdrawDepositVoucherModel.h"

class KT_TixianRecordController : public PurseRecordList<std::variant<VoucherRecordModel, WithdrawDepositVoucherModel>> {
public:
    static constexpr const char* kTopUpTitle = "充值记录";
    static constexpr const char* kWithdrawalTitle = "提现记录";
    static constexpr long long kPageSize = 10;

    void viewDidLoad() override;

    void setPushMessage(const std::string& m) { PushMessage = m; }
    std::string PushMessage;

    // Loads page `page` of the kind the title selects.
    void loadDataWithPageNumber(long long page) override;
    void loadChongZhiData(long long page);
    void loadTixainData(long long page);
    void cancelAction() override;
    void configurationNavigationController();


    bool listsTopUps() const { return title() == kTopUpTitle; }

    using Record = std::variant<VoucherRecordModel, WithdrawDepositVoucherModel>;

protected:
    void fill(KT_TouziDetailCell& cell, const Record& record) override;

private:
    void send(long long page, Pager::Request request);
};
