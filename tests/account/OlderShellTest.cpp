// The older tab root and the registration-agreement page, which no page opens.
#include <gtest/gtest.h>

#include <filesystem>

#include "AccountTestSupport.h"
#include "account/ZhucexieyiViewController.h"
#include "app/GTN_CustomNavController.h"
#include "app/KT_TabBarController.h"
#include "foundation/Settings.h"
#include "uikit/Screen.h"

// The older root must hold four plain navigation stacks, none of them the custom navigation class.
// Their unselected pictures are tinted rather than drawn as original, the bar tint is 253,124,26
// and there is no delegate. Selecting the purse tab while logged out lands on index 2 with nothing
// presented.
TEST(OlderTabBar, FourPlainStacksWithTintedPicturesAndNoGate) {
    TestHost host;
    auto tabs = make<KT_TabBarController>();
    host.showPage(tabs, false);
    ASSERT_EQ(tabs->viewControllers().size(), 4u);
    std::vector<std::string> titles, images;
    for (auto& t : tabs->viewControllers()) {
        EXPECT_TRUE(std::dynamic_pointer_cast<NavigationController>(t));
        EXPECT_FALSE(std::dynamic_pointer_cast<GTN_CustomNavController>(t));
        EXPECT_FALSE(t->tabBarItem().image->renderedOriginal());
        titles.push_back(t->tabBarItem().title);
        images.push_back(t->tabBarItem().image->name() + "/" + t->tabBarItem().selectedImage->name());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"首页", "产品列表", "我的钱袋", "更多"}));
    EXPECT_EQ(images, (std::vector<std::string>{"home.png/Homepac.png", "chanpian.png/Chanpin.png",
                                                "money.png/my_account.png", "more.png/Morepac.png"}));
    EXPECT_EQ(tabs->tabBar()->tintColor(), Color::rgb(253, 124, 26));
    EXPECT_FALSE(tabs->hasDelegate());
    host.tab("我的钱袋");  // no session, and still no login page
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_FALSE(tabs->presentedViewController());
}

TEST(AgreementPage, ShowsTheBundledAgreementUnderTheBar) {
    TestHost host;
    auto page = make<ZhucexieyiViewController>();
    pushOverOpener(host, page);
    EXPECT_EQ(page->title(), "蓝岸驿站注册协议");
    auto web = page->webView();
    ASSERT_TRUE(web);
    // The web view spans the full width and the screen height less 64 points, so it sits under the
    // bar. It loads from a file URL and holds the agreement text once loading has ended.
    EXPECT_EQ(web->frame(), Rect(0, 0, Screen::width(), Screen::height() - 64));
    // rfind with start position 0 returns 0 only when the URL begins with the prefix.
    EXPECT_EQ(web->url().rfind("file://", 0), 0u);
    EXPECT_NE(web->text().find("用户注册协议"), std::string::npos);
    EXPECT_FALSE(web->isLoading());
    host.back();
    EXPECT_TRUE(host.top<OpenerPage>());
}

TEST(AgreementPage, AMissingFileLeavesThePageEmpty) {
    TestHost host;
    auto empty = std::filesystem::temp_directory_path() / "lendclient-no-resources";
    std::filesystem::create_directories(empty);
    // Pointing resource.dir at an empty temporary directory leaves the bundled file absent. The
    // page must still build its web view, never load it, show no text and stay on top.
    Settings::set("resource.dir", empty.string());
    auto page = make<ZhucexieyiViewController>();
    pushOverOpener(host, page);
    ASSERT_TRUE(page->webView());
    EXPECT_EQ(page->webView()->loadCount(), 0);
    EXPECT_EQ(page->webView()->text(), "");
    EXPECT_EQ(host.top(), page);
}
