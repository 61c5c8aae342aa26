#include "OpenablePages.h"

#include "invest/AutomaticBidViewController.h"
#include "invest/InvestRecordViewController.h"

// Example:
//   pages["SomeOlderPage"] = [] { return make<SomeOlderPage>(); };
void registerInvestPages(std::map<std::string, PageFactory>& pages) {
    // The older investment list and automatic-bidding page; no page opens them.
    pages["InvestRecordViewController"] = [] { return make<InvestRecordViewController>(); };
    pages["AutomaticBidViewController"] = [] { return make<AutomaticBidViewController>(); };
}
