#include "OpenablePages.h"

#include "content/GeneralViewController.h"
#include "uikit/View.h"

// The article page as the older pages open it: "联系我们" (article 450) from the
// older more page, "提现说明" (article 497) from the older withdrawal page.
void registerContentPages(std::map<std::string, PageFactory>& pages) {
    pages["GeneralViewController"] = [] {
        auto page = make<GeneralViewController>();
        page->setTitle("联系我们");
        page->setID("450");
        return page;
    };
}
