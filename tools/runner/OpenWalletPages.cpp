#include "OpenablePages.h"

#include "wallet/KT_AddbankViewController.h"

// Example:
//   pages["SomeOlderPage"] = [] { return make<SomeOlderPage>(); };
void registerWalletPages(std::map<std::string, PageFactory>& pages) {
    // Live, but only a member without a card is led to it; the demo user has one.
    pages["KT_AddbankViewController"] = [] { return make<KT_AddbankViewController>(); };
}
