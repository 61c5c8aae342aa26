// The binding road of a member who is not verified yet: every way onto the
// binding page, through the verification page and back, ends where it started,
// with the tab bar; coming back to the binding page never leads on by itself,
// while its "确认" leads to verification as often as the member asks.
#include <gtest/gtest.h>

#include "../invest/DetailTestSupport.h"
#include "TestHost.h"
#include "account/KT_RealNameController.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "invest/KT_ProductDetailViewController.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "wallet/KT_AddbankViewController.h"
#include "wallet/KT_ChongzhiAndTixianController.h"
#include "wallet/KT_MyPurseViewController.h"

namespace {

const char* const kUnverified = R"({"rcd":"R0001","username":"13800000000","realStatus":0,"ableMoney":"10"})";
const char* const kVerified = R"({"rcd":"R0001","username":"13800000000","realStatus":1,"realName":"王小明","ableMoney":"10"})";
const char* const kMissing = R"({"rcd":"M0008_11","rmg":"请先进行实名认证"})";

struct Road {
    explicit Road(const char* centre = kUnverified) {
        host.service().stub("GET", "/rest/userCenter", centre);
        host.service().stub("GET", "/rest/bankTo", kMissing);
        host.logIn();
        host.tab("我的钱袋");
    }
    std::shared_ptr<NavigationController> purseNav() {
        return std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[2]);
    }
    std::shared_ptr<KT_MyPurseViewController> purse() {
        return std::dynamic_pointer_cast<KT_MyPurseViewController>(purseNav()->viewControllers().front());
    }
    // On the binding page's alert: on to verification, then its back button.
    void verifyThenBack() {
        ASSERT_TRUE(host.top<KT_AddbankViewController>()) << host.screen();
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->message(), "请先进行实名认证");
        host.answer("确定");
        ASSERT_TRUE(host.top<KT_RealNameController>()) << host.screen();
        host.back();
        host.settle();
    }
    void endsOnThePurse() {
        EXPECT_EQ(host.top(), purse()) << host.screen();
        EXPECT_EQ(purseNav()->viewControllers().size(), 1u);
        EXPECT_TRUE(host.app()->tabBarController->tabBarVisible());
        EXPECT_FALSE(host.alert());
    }
    TestHost host;
};

}  // namespace

TEST(BindingRoad, FromThePurseButtonVerificationsBackEndsOnThePurse) {
    Road r;
    r.host.tap("绑卡认证");
    r.verifyThenBack();
    r.endsOnThePurse();
}

TEST(BindingRoad, FromThePurseAlertVerificationsBackEndsOnThePurse) {
    Road r;
    r.host.tap("充值提现");
    ASSERT_TRUE(r.host.alert());
    EXPECT_EQ(r.host.alert()->message(), "请先进行绑卡认证");
    r.host.answer("确定");
    r.verifyThenBack();
    r.endsOnThePurse();
}

TEST(BindingRoad, FromTheTopUpPagesNoCardAlertVerificationsBackEndsOnThePurse) {
    Road r(kVerified);
    r.host.service().stub("GET", "/rest/rechargeTo", R"({"rcd":"R0001","status":0})");
    r.host.service().stub("GET", "/rest/cashTo", R"({"rcd":"R0001"})");
    r.host.tap("充值提现");
    ASSERT_TRUE(r.host.top<KT_ChongzhiAndTixianController>()) << r.host.screen();
    ASSERT_TRUE(r.host.alert());
    EXPECT_EQ(r.host.alert()->message(), "没有绑定银行卡,请先绑定银行卡.");
    r.host.answer("确定");
    r.verifyThenBack();
    r.endsOnThePurse();
}

TEST(BindingRoad, FromAProductVerificationsBackEndsOnTheProduct) {
    TestHost host;
    host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":0)"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailtest::detailJson("1"));
    host.service().stub("GET", "/rest/bankTo", kMissing);
    host.logIn();
    auto detail = Nib::controller<KT_ProductDetailViewController>("KT_ProductDetailViewController");
    detail->idString = "1001";
    detail->nameString = std::string("P");
    detailtest::pushOnPlainStack(host, detail);
    host.tap("绑卡认证");
    ASSERT_TRUE(host.top<KT_AddbankViewController>()) << host.screen();
    host.answer("确定");
    ASSERT_TRUE(host.top<KT_RealNameController>()) << host.screen();
    host.back();
    host.settle();
    EXPECT_EQ(host.top(), detail) << host.screen();
    EXPECT_FALSE(host.alert());
}

TEST(BindingRoad, BackOnTheBindingPageItsAlertOnlyClosesAndConfirmLeadsToVerificationEachTime) {
    Road r;
    r.host.tap("绑卡认证");
    auto binding = r.host.top<KT_AddbankViewController>();
    ASSERT_TRUE(binding);
    r.host.answer("确定");
    ASSERT_TRUE(r.host.top<KT_RealNameController>());
    // A swipe back skips the verification page's back button: the binding page
    // loads again and is refused again, and this time its alert leads nowhere.
    ASSERT_TRUE(r.host.swipeBack());
    r.host.settle();
    EXPECT_EQ(r.host.top(), binding);
    ASSERT_TRUE(r.host.alert());
    r.host.answer("确定");
    EXPECT_EQ(r.host.top(), binding) << r.host.screen();
    // "确认" names what is missing and leads there, as often as the member asks.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        r.host.tap("确认");
        ASSERT_TRUE(r.host.alert()) << r.host.screen();
        EXPECT_EQ(r.host.alert()->title(), "提示");
        EXPECT_EQ(r.host.alert()->message(), "请先进行实名认证");
        r.host.answer("确定");
        ASSERT_TRUE(r.host.top<KT_RealNameController>()) << r.host.screen();
        ASSERT_TRUE(r.host.swipeBack());
        r.host.settle();
        ASSERT_EQ(r.host.top(), binding);
        r.host.answer("确定");  // the load's alert, which only closes
    }
    EXPECT_EQ(r.host.service().count("/rest/bankSignSave"), 0u);
    r.host.back();
    r.endsOnThePurse();
}
