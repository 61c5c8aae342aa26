#include "OpenablePages.h"

#include "content/AboutUsDetailController.h"
#include "content/GeneralViewController.h"
#include "content/HelpDetailController.h"
#include "content/KODUMorePageViewController.h"
#include "content/WebDetailController.h"
#include "rewards/CashBonusViewController.h"
#include "rewards/MyRedPackerCheckDetailViewController.h"
#include "rewards/MyRedPackerInviteFriendsViewController.h"
#include "rewards/MyRedPackerToRedPackerViewController.h"
#include "rewards/MyRedPacketViewController.h"
#include "uikit/View.h"

// The article page as the older pages open it: "联系我们" (article 450) from the
// older more page, "提现说明" (article 497) from the older withdrawal page.
// The older red-packet centre and its lists, made plainly as the centre makes
// them; the older more page; the older article pages on an article of the demo
// service's lists (nothing opens them, so the id is the runner's choice).
void registerContentPages(std::map<std::string, PageFactory>& pages) {
    pages["GeneralViewController"] = [] {
        auto page = make<GeneralViewController>();
        page->setTitle("联系我们");
        page->setID("450");
        return page;
    };
    pages["MyRedPacketViewController"] = [] { return make<MyRedPacketViewController>(); };
    pages["MyRedPackerToRedPackerViewController"] = [] { return make<MyRedPackerToRedPackerViewController>(); };
    pages["MyRedPackerCheckDetailViewController"] = [] { return make<MyRedPackerCheckDetailViewController>(); };
    pages["MyRedPackerInviteFriendsViewController"] = [] { return make<MyRedPackerInviteFriendsViewController>(); };
    pages["CashBonusViewController"] = [] { return make<CashBonusViewController>(); };
    pages["KODUMorePageViewController"] = [] { return make<KODUMorePageViewController>(); };
    pages["WebDetailController"] = [] {
        auto page = make<WebDetailController>();
        page->setID("301");
        return page;
    };
    pages["HelpDetailController"] = [] {
        auto page = make<HelpDetailController>();
        page->setID(311);
        return page;
    };
    pages["AboutUsDetailController"] = [] {
        auto page = make<AboutUsDetailController>();
        page->setTitle("关于我们");
        page->setID(321);
        return page;
    };
}
