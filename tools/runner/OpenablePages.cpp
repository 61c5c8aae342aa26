#include "OpenablePages.h"

void registerOpenablePages(std::map<std::string, PageFactory>& pages) {
    registerAccountPages(pages);
    registerInvestPages(pages);
    registerWalletPages(pages);
    registerContentPages(pages);
}
