// The status overlay belongs to the page that shows it: the late answer of a
// list the member already left does not take away the next page's overlay.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "wallet/KT_TixianRecordController.h"

TEST(OverlayOwner, ALateAnswerOfALeftListLeavesTheNextListsOverlay) {
    TestHost host;
    host.logIn();
    host.service().hang("GET", "/rest/rechargeList");
    host.service().hang("GET", "/rest/cashList");
    auto root = make<ViewController>();
    host.showPage(root);
    auto nav = root->navigationController();

    auto first = Nib::controller<KT_TixianRecordController>("KT_TixianRecordController");
    first->setTitle("充值记录");
    nav->pushViewController(first, false);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    EXPECT_EQ(StatusOverlay::owner(), first.get());
    host.tap("return.png", {.settle = false});  // its back button, while its load is out
    // Its answer is on the way when the next list shows its own overlay.
    host.service().release(FakeService::json(okJson(R"("userRechargesList":[])")));
    auto second = Nib::controller<KT_TixianRecordController>("KT_TixianRecordController");
    second->setTitle("提现记录");
    nav->pushViewController(second, false);
    EXPECT_EQ(StatusOverlay::text(), "数据加载中,请稍后");
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !first->pager.isLoading() && host.service().hanging() == 1u; }));
    EXPECT_TRUE(StatusOverlay::isVisible()) << host.screen();
    EXPECT_EQ(StatusOverlay::owner(), second.get());

    // The second list's own answer takes its overlay away.
    host.service().release(FakeService::json(okJson(R"("userCashList":[])")));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !second->pager.isLoading(); }));
    EXPECT_FALSE(StatusOverlay::isVisible());
}
