#include "OpenablePages.h"

// Example:
//   pages["SomeOlderPage"] = [] { return make<SomeOlderPage>(); };
void registerInvestPages(std::map<std::string, PageFactory>& pages) {}
