// What a member's pages put on the window over themselves (the share sheet, the
// action sheets, the photo picker, their alerts) goes with the session, however
// it ends (a "tc" push, "U0000" to a request of the session, a logout): the
// login page is the one thing on top, and a late choice on what went (a finger
// on a sheet that lingered, the share client or the picker answering late)
// completes nothing: no share of the departed member's link, no upload, no
// call, no second logout. What a visitor was shown stays.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestHost.h"
#include "account/KODULoginViewController.h"
#include "account/NameCheckViewController.h"
#include "app/AppDelegate.h"
#include "content/KT_MorePageViewController.h"
#include "invest/KT_HomePageViewController.h"
#include "net/SessionKeys.h"
#include "rewards/MyRedPacketViewController.h"
#include "services/ImagePicker.h"
#include "services/ShareClient.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "wallet/ChangeBankCardViewController.h"
#include "wallet/KT_MyPurseViewController.h"

namespace {

const char* const kLost = R"({"rcd":"U0000","rmg":"请先登录"})";
const char* const kLink = "https://www.example.com/register?tgNo=TG1001";

Value logoutPush() { return Value::object({{"aps", Value::object({{"alert", "您的账号在别处登录"}})}, {"test", "tc"}}); }

std::shared_ptr<TabBarController> tabs(TestHost& host) {
    return std::dynamic_pointer_cast<TabBarController>(host.window()->rootViewController());
}

template <typename Page>
std::shared_ptr<Page> tabRoot(TestHost& host, size_t tab) {
    auto nav = std::dynamic_pointer_cast<NavigationController>(tabs(host)->viewControllers()[tab]);
    return nav ? std::dynamic_pointer_cast<Page>(nav->viewControllers().front()) : nullptr;
}

// A member page pushed on the purse tab, as the purse's rows push theirs.
void pushOnPurse(TestHost& host, const std::shared_ptr<ViewController>& page) {
    host.tab("我的钱袋");
    page->hidesBottomBarWhenPushed = true;
    std::dynamic_pointer_cast<NavigationController>(tabs(host)->viewControllers()[2])->pushViewController(page, true);
    host.settle();
}

// A member, logged in, on a launched app whose service answers every page.
void member(TestHost& host) {
    host.service().stubPrefix("GET", "/rest/", okJson(R"("realStatus":1,"username":"13800000000")"));
    host.service().stub("GET", "/rest/friendsList",
                        okJson(std::string(R"("tgNo":")") + kLink + R"(","spreadText":"一起理财","friendList":[])"));
    host.service().stub("GET", "/rest/hongbaoTo", okJson(std::string(R"("hbMoney":12.5,"tgNo":")") + kLink + "\""));
    host.service().stub("GET", "/rest/bankTo", okJson(R"("realName":"张三","cardNo":"6222****0001","bankId":1)"));
    host.service().stubPrefix("GET", "/rest/userReal/", okJson(R"("realStatus":0,"sceneStatus":5,"realName":"张三")"));
    host.service().stub("POST", "/rest/upHeadImg", okJson(R"("url":"/upload/new.png")"));
    if (host.showing("关闭")) host.tap("关闭");
}

// Taps the button whose title holds `text` (behind an icon of the icon font).
void tapButtonWith(TestHost& host, const std::string& text) {
    std::function<std::shared_ptr<Button>(const std::shared_ptr<View>&)> find = [&](const std::shared_ptr<View>& view) {
        auto button = std::dynamic_pointer_cast<Button>(view);
        if (button && button->currentTitle().find(text) != std::string::npos) return button;
        for (auto& sub : view->subviews())
            if (auto found = find(sub)) return found;
        return std::shared_ptr<Button>();
    };
    auto button = find(host.top()->view());
    ASSERT_TRUE(button) << host.screen();
    host.driver().tapView(button);
}

void tapAvatar(TestHost& host) {
    host.tab("我的钱袋");
    host.driver().tapView(tabRoot<KT_MyPurseViewController>(host, 2)->iconImage->subviews().front());
}

// What is up for the member when the session ends.
struct Up {
    std::shared_ptr<AlertView> alert;
    std::shared_ptr<ActionSheet> sheet;
    std::shared_ptr<ImagePicker> picker;
};

struct Road {
    const char* name;
    std::function<void(TestHost&)> open;  // leaves it on top
    const char* choice;                   // the member's late choice (a button's title, or its start)
};

const Road kRoads[] = {
    {"the invitation page's share sheet",
     [](TestHost& host) {
         host.tab("更多");
         host.tap("邀请好友");
         host.tap("邀请好友一起理财");
     },
     "微信好友"},
    {"the invitation page's success alert",
     [](TestHost& host) {
         host.tab("更多");
         host.tap("邀请好友");
         host.tap("邀请好友一起理财");
         host.answer("QQ");
     },
     "确定"},
    {"the older red-packet centre's share sheet",
     [](TestHost& host) {
         pushOnPurse(host, make<MyRedPacketViewController>());
         host.tap("邀请好友一起理财");
     },
     "微信好友"},
    {"the purse's avatar sheet", tapAvatar, "从相册选择"},
    {"the purse's photo picker",
     [](TestHost& host) {
         tapAvatar(host);
         host.answer("从相册选择");
     },
     "选取"},
    {"the account settings' logout sheet",
     [](TestHost& host) {
         host.tab("我的钱袋");
         host.tap("Set_up.png");
         host.tap("退出登录");
     },
     "确定"},
    {"the more page's logout sheet",
     [](TestHost& host) {
         host.tab("更多");
         host.tap("退出登录");
     },
     "确定"},
    {"the more page's hotline sheet",
     [](TestHost& host) {
         host.tab("更多");
         host.tap("客服电话");
     },
     "呼叫"},
    {"the more page's hotline alert",
     [](TestHost& host) {
         host.tab("更多");
         host.tap("客服电话");
         auto sheet = Application::shared().topSheet();
         ASSERT_TRUE(sheet) << host.screen();
         host.answer(sheet->buttonTitleAtIndex(0));
     },
     "呼叫"},
    {"the bank card's hotline sheet",
     [](TestHost& host) {
         pushOnPurse(host, make<ChangeBankCardViewController>());
         tapButtonWith(host, "绑定成功,如需修改请联系我们");
     },
     "呼叫"},
    {"the real-name check's hotline sheet",
     [](TestHost& host) {
         pushOnPurse(host, make<NameCheckViewController>());
         tapButtonWith(host, "认证次数超过三次,请联系客服");
     },
     "呼叫"},
};

enum class End { TcPush, Lost, Logout };

const char* name(End end) {
    switch (end) {
    case End::TcPush: return "a \"tc\" push";
    case End::Lost: return "\"U0000\" to the home page's load";
    case End::Logout: return "a logout on the more page";
    }
    return "";
}

// Ends the session the way `end` says, while what `up` names is on top, and
// takes the way to the login page (the push's alert offers it).
void endSession(TestHost& host, End end) {
    switch (end) {
    case End::TcPush: {
        host.push(logoutPush());
        auto alert = host.alert();
        ASSERT_TRUE(alert) << host.screen();
        ASSERT_EQ(alert->title(), "下线通知");
        EXPECT_EQ(Application::shared().alerts().size(), 1u) << "an alert of the member's stays under the push's\n" << host.screen();
        EXPECT_TRUE(Application::shared().sheets().empty()) << host.screen();
        host.answer("查看");
        break;
    }
    case End::Lost:
        host.service().stub("GET", "/rest/index", kLost);
        tabRoot<KT_HomePageViewController>(host, 0)->loadNewData();
        host.settle();
        break;
    case End::Logout: {
        host.service().stub("GET", "/rest/logout", okJson());
        // The more page's confirmation answered, as the member's finger would.
        tabRoot<KT_MorePageViewController>(host, 3)->quitLogin();
        auto confirm = Application::shared().topSheet();
        ASSERT_TRUE(confirm);
        ASSERT_EQ(confirm->title(), "确定退出登录?");
        confirm->dismissWithClickedButtonIndex(confirm->destructiveButtonIndex());
        host.settle();
        break;
    }
    }
}

void chooseLate(TestHost& host, const Up& up, const std::string& choice) {
    auto index = [&choice](const std::vector<std::string>& titles) {
        for (size_t i = 0; i < titles.size(); ++i)
            if (titles[i].rfind(choice, 0) == 0) return (long)i;
        return -1L;
    };
    if (up.alert) {
        ASSERT_GE(index(up.alert->buttonTitles()), 0);
        up.alert->dismissWithClickedButtonIndex(index(up.alert->buttonTitles()));
    } else if (up.sheet) {
        ASSERT_GE(index(up.sheet->buttonTitles()), 0);
        up.sheet->dismissWithClickedButtonIndex(index(up.sheet->buttonTitles()));
    } else if (up.picker) {
        PickedMediaInfo info;
        info.originalImage = Image::fromData(ImagePicker::samplePhoto(), "sample.jpg");
        up.picker->finishPicking(info);
    }
    // The channel's app, too, may still be asked to share.
    EXPECT_FALSE(ShareClient::shared().finishShare(ShareClient::kWechatSession));
    host.settle();
}

// What a late choice could complete, counted.
struct Done {
    explicit Done(TestHost& host)
        : logouts(host.service().count("/rest/logout")),
          uploads(host.service().count("/rest/upHeadImg")),
          opened(Application::shared().openedURLs().size()),
          returns(ShareClient::shared().handledURLs.size()),
          avatar(host.defaults().string(SessionKey::Avatar)) {}
    bool operator==(const Done&) const = default;
    size_t logouts, uploads, opened, returns;
    std::string avatar;
};

}  // namespace

TEST(SessionSheets, WhatAMembersPageShowedGoesWithTheSessionAndALateChoiceCompletesNothing) {
    for (const Road& road : kRoads) {
        for (End end : {End::TcPush, End::Lost, End::Logout}) {
            SCOPED_TRACE(std::string(road.name) + ", ended by " + name(end));
            TestHost::Options options;
            options.token = "T";
            TestHost host(options);
            member(host);
            road.open(host);
            const Up up{host.alert(), host.alert() ? nullptr : Application::shared().topSheet(), host.top<ImagePicker>()};
            ASSERT_TRUE(up.alert || up.sheet || up.picker) << host.screen();
            const Done before(host);

            endSession(host, end);
            EXPECT_EQ(host.defaults().string(SessionKey::Token), "");
            EXPECT_FALSE(host.alert()) << host.screen();
            EXPECT_TRUE(Application::shared().sheets().empty()) << host.screen();
            EXPECT_TRUE(host.top<KODULoginViewController>()) << "the login page is not the one thing on top\n" << host.screen();

            host.service().stubPrefix("GET", "/rest/", kLost);  // a visitor from here on
            const Done ended(host);
            chooseLate(host, up, road.choice);
            EXPECT_EQ(Done(host), ended) << "a late choice completed";
            EXPECT_EQ(ended.uploads, before.uploads);
            EXPECT_EQ(ended.returns, before.returns);
            EXPECT_FALSE(host.alert()) << host.screen();
            EXPECT_TRUE(Application::shared().sheets().empty()) << host.screen();
            EXPECT_TRUE(host.top<KODULoginViewController>()) << host.screen();
        }
    }
}

// A visitor's hotline sheet on the more page stays through a "tc" push (no
// session of the visitor's ended) and its call goes.
TEST(SessionSheets, AVisitorsSheetStays) {
    TestHost host;
    host.service().stubPrefix("GET", "/rest/", kLost);
    if (host.showing("关闭")) host.tap("关闭");
    host.tab("更多");
    host.tap("客服电话");
    auto sheet = Application::shared().topSheet();
    ASSERT_TRUE(sheet);
    host.push(logoutPush());
    EXPECT_EQ(Application::shared().sheets(), std::vector<ActionSheetPtr>{sheet}) << host.screen();
    host.answer("查看");
    EXPECT_EQ(Application::shared().sheets(), std::vector<ActionSheetPtr>{sheet}) << host.screen();
    host.answer(sheet->buttonTitleAtIndex(0));
    host.answer("呼叫");
    ASSERT_FALSE(Application::shared().openedURLs().empty());
    EXPECT_EQ(Application::shared().openedURLs().back().rfind("tel://", 0), 0u);
}
