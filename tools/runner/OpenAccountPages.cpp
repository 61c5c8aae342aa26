#include "OpenablePages.h"

#include "account/ChangeSafePasswordViewController.h"
#include "account/ForgetSafePasswordViewController.h"
#include "account/KT_AccountCenterViewController.h"
#include "account/NameCheckViewController.h"
#include "account/RealNameViewController.h"
#include "account/SafePasswordViewController.h"
#include "account/SetLoginPasswordViewController.h"
#include "account/ZhucexieyiViewController.h"
#include "app/TemplatePage.h"

// Example:
//   pages["SomeOlderPage"] = [] { return make<SomeOlderPage>(); };
void registerAccountPages(std::map<std::string, PageFactory>& pages) {
    pages["RealNameViewController"] = [] { return make<RealNameViewController>(); };
    pages["NameCheckViewController"] = [] { return make<NameCheckViewController>(); };
    // Live, but its opener (the purse's settings button) is a picture the runner cannot tap by text.
    pages["KT_AccountCenterViewController"] = [] { return make<KT_AccountCenterViewController>(); };
    // Older login and transaction-password pages, the agreement and the empty page.
    pages["SetLoginPasswordViewController"] = [] { return make<SetLoginPasswordViewController>(); };
    pages["ChangeSafePasswordViewController"] = [] {
        auto page = make<ChangeSafePasswordViewController>();
        page->setPhoneNumber("13800000000");  // what an opener would hand on: the demo user's number
        return page;
    };
    pages["ForgetSafePasswordViewController"] = [] {
        auto page = make<ForgetSafePasswordViewController>();
        page->setPhoneNumber("13800000000");
        return page;
    };
    pages["SafePasswordViewController"] = [] { return make<SafePasswordViewController>(); };
    pages["ZhucexieyiViewController"] = [] { return make<ZhucexieyiViewController>(); };
    pages["ViewController"] = [] { return make<app::ViewController>(); };
}
