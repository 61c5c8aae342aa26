#include "OpenablePages.h"

#include "wallet/AddBankCardViewController.h"
#include "wallet/ChangeBankCardViewController.h"
#include "wallet/KT_AddbankViewController.h"
#include "wallet/MoneyRecordViewController.h"
#include "wallet/MyTopUpViewController.h"
#include "wallet/MyWithdrawDepositViewController.h"
#include "wallet/ReturnMoneyDetailViewController.h"
#include "wallet/VoucherRecordViewController.h"
#include "wallet/WithdrawDepositVoucherViewController.h"

// Example:
//   pages["SomeOlderPage"] = [] { return make<SomeOlderPage>(); };
void registerWalletPages(std::map<std::string, PageFactory>& pages) {
    // Live, but only a member without a card is led to it; the demo user has one.
    pages["KT_AddbankViewController"] = [] { return make<KT_AddbankViewController>(); };

    // The older wallet pages, made plainly as their openers made them.
    pages["MyTopUpViewController"] = [] { return make<MyTopUpViewController>(); };
    pages["MyWithdrawDepositViewController"] = [] { return make<MyWithdrawDepositViewController>(); };
    pages["AddBankCardViewController"] = [] { return make<AddBankCardViewController>(); };
    pages["ChangeBankCardViewController"] = [] { return make<ChangeBankCardViewController>(); };
    pages["VoucherRecordViewController"] = [] { return make<VoucherRecordViewController>(); };
    pages["WithdrawDepositVoucherViewController"] = [] { return make<WithdrawDepositVoucherViewController>(); };
    pages["MoneyRecordViewController"] = [] { return make<MoneyRecordViewController>(); };
    pages["ReturnMoneyDetailViewController"] = [] { return make<ReturnMoneyDetailViewController>(); };
}
