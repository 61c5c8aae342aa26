// Every list a member reaches (each page of the registry and the older pages, on
// the demo service's answers with every list made longer than a screen), scrolled
// to its end: its last row lies wholly between the bars drawn over it, and a
// finger can tap it there. The outline, the finger and the picture place a view at
// one spot: a row's pixels in the screen's picture are those of the row drawn
// alone, at the frame the outline gives it, under each arrangement of the bars.
//
// And every table, collection, scroll view and web view of every page, those
// that send nothing included, lies on the screen between its bars as the page
// opens: a list the size of the screen inside a page laid out below its bar
// hides its last rows and its load-more footer under the screen's edge. The
// footers of the notices and the activities are tapped there.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "HostilePages.h"
#include "HostileService.h"
#include "OlderPages.h"
#include "OpenedPage.h"
#include "TestHost.h"
#include "foundation/Value.h"
#include "render/Render.h"
#include "uikit/CollectionView.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "uikit/WebView.h"
#include "uikit/Window.h"

using namespace hostile;

namespace {

// ---- lists longer than a screen

constexpr size_t kLongList = 30;

// `v` with each list of records it holds repeated to at least kLongList entries.
Value lengthened(const Value& v) {
    if (v.isArray()) {
        Value out = Value::array();
        const auto& items = v.elements();
        const bool records = !items.empty() && items.front().isObject();
        for (size_t i = 0; i < (records ? std::max(items.size(), kLongList) : items.size()); ++i)
            out.append(lengthened(items[i % items.size()]));
        return out;
    }
    if (!v.isObject()) return v;
    Value out = Value::object();
    for (auto& [key, value] : v.members()) out.set(key, lengthened(value));
    return out;
}

FakeService::Answer longLists(const FakeService::Request& r, const FakeService::Answer& normal) {
    bool ok = false;
    Value body = r.path.rfind("/rest/", 0) == 0 ? Value::parse(normal.body, &ok) : Value();
    if (!ok || !body.isObject()) return normal;
    FakeService::Answer a = normal;
    a.body = lengthened(body).toJson();
    return a;
}

// ---- where the bars are

// The band of the screen between the bars drawn over the page on top: below a
// navigation bar that shows, above a tab bar that shows.
struct Open {
    double top = 0, bottom = 0;
};

Open openBand(const std::shared_ptr<Window>& window) {
    Open band{0, window->bounds().height()};
    for (auto vc = window->topPresentedController(); vc;) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(vc)) {
            if (tabs->tabBarVisible()) band.bottom = std::min(band.bottom, tabs->tabBar()->drawnFrameInRoot().minY());
            vc = tabs->selectedViewController();
        } else if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
            if (!nav->navigationBarHidden()) band.top = std::max(band.top, nav->navigationBar()->drawnFrameInRoot().maxY());
            vc = nav->topViewController();
        } else {
            break;
        }
    }
    return band;
}

// ---- the lists on screen

bool onScreen(const std::shared_ptr<View>& v, const std::shared_ptr<Window>& window) {
    if (!v->isVisibleInTree() || v->window() != window) return false;
    const Rect r = v->drawnFrameInRoot(), screen = window->bounds();
    return r.maxX() > screen.minX() + 1 && r.minX() < screen.maxX() - 1 && r.maxY() > screen.minY() && r.minY() < screen.maxY();
}

void collectLists(const std::shared_ptr<View>& v, const std::shared_ptr<Window>& window,
                  std::vector<std::shared_ptr<ScrollView>>& out) {
    if (v->hidden() || v->alpha() <= 0.01) return;
    if (auto list = std::dynamic_pointer_cast<ScrollView>(v); list && list->scrollEnabled && onScreen(list, window)) {
        const EdgeInsets in = list->contentInset;
        if (list->contentSize().height + in.top + in.bottom > list->bounds().height() + 1) out.push_back(list);
    }
    for (auto& sub : v->subviews()) collectLists(sub, window, out);
}

// The lists of the page on top that run past their frame.
std::vector<std::shared_ptr<ScrollView>> longListsOnScreen(const std::shared_ptr<Window>& window) {
    std::vector<std::shared_ptr<ScrollView>> out;
    auto top = window->topPresentedController();
    if (!top) return out;
    collectLists(top->view(), window, out);
    return out;
}

void scrollToEnd(ScrollView& list) {
    const EdgeInsets in = list.contentInset;
    const double end = std::max(-in.top, list.contentSize().height + in.bottom - list.bounds().height());
    list.setContentOffset(Point{list.contentOffset().x, end});
}

// The last row of a list (its last cell, or the foot of a plain scroll view's content), on screen.
struct LastRow {
    std::shared_ptr<View> view;  // null for a plain scroll view
    Rect frame;
    std::string name;
};

LastRow lastRowOf(const std::shared_ptr<ScrollView>& list) {
    if (auto table = std::dynamic_pointer_cast<TableView>(list)) {
        for (long s = table->numberOfSections(); s-- > 0;) {
            const long rows = table->numberOfRowsInSection(s);
            if (rows == 0) continue;
            auto cell = table->cellForRowAtIndexPath(IndexPath::forRow(rows - 1, s));
            if (!cell) return {nullptr, Rect(), "row " + std::to_string(rows - 1) + " of section " + std::to_string(s) + " (not laid out)"};
            return {cell, cell->drawnFrameInRoot(), cell->className() + " " + std::to_string(rows - 1) + "/" + std::to_string(s)};
        }
        return {};
    }
    if (auto grid = std::dynamic_pointer_cast<CollectionView>(list)) {
        for (long s = grid->numberOfSections(); s-- > 0;) {
            const long items = grid->numberOfItemsInSection(s);
            if (items == 0) continue;
            auto cell = grid->cellForItemAtIndexPath(IndexPath::forRow(items - 1, s));
            if (!cell) return {nullptr, Rect(), "item " + std::to_string(items - 1) + " (not laid out)"};
            return {cell, cell->drawnFrameInRoot(), cell->className() + " " + std::to_string(items - 1) + "/" + std::to_string(s)};
        }
        return {};
    }
    const Rect in = list->drawnFrameInRoot();
    const double foot = in.minY() - list->contentOffset().y + list->contentSize().height;
    return {nullptr, Rect(in.x(), foot - 1, in.width(), 1), "the foot of the content"};
}

std::string describe(const Rect& r) { return r.describe(); }

// Every page of the registry and every older page, those that send nothing too.
std::vector<Page> everyPage() {
    std::vector<Page> all = pages();
    for (auto& p : olderPages(all)) all.push_back(std::move(p));
    return all;
}

std::vector<std::string> pageNames() {
    std::vector<std::string> names;
    for (auto& p : allPages()) names.push_back(p.name);
    return names;
}

std::vector<std::string> everyPageName() {
    std::vector<std::string> names;
    for (auto& p : everyPage()) names.push_back(p.name);
    return names;
}

const Page& pageNamed(const std::string& name) {
    static const std::vector<Page> all = everyPage();
    for (auto& p : all)
        if (p.name == name) return p;
    static const Page none{.name = "none", .open = [](TestHost&) {}};
    ADD_FAILURE() << "no page " << name;
    return none;
}

}  // namespace

class ListEnds : public ::testing::TestWithParam<std::tuple<std::string, double>> {};

TEST_P(ListEnds, LieBetweenTheBarsAndCanBeTapped) {
    const auto& [name, width] = GetParam();
    OpenedPage opened(pageNamed(name), width, longLists);
    TestHost& host = opened.host;
    auto window = host.window();
    const Open band = openBand(window);
    for (auto& list : longListsOnScreen(window)) {
        scrollToEnd(*list);
        host.settle();
        const LastRow last = lastRowOf(list);
        if (last.name.empty()) continue;  // nothing in it but headers
        SCOPED_TRACE(list->className() + " " + describe(list->drawnFrameInRoot()) + ", last: " + last.name);
        ASSERT_FALSE(last.frame.isEmpty()) << host.screen();
        // A row taller than what the list shows above the content under it (a
        // page-high article over its footer) can only show its foot at the end.
        const Rect listOnScreen = list->drawnFrameInRoot();
        const double below = listOnScreen.maxY() - last.frame.maxY();
        if (last.frame.height() <= band.bottom - band.top - std::max(0.0, below)) {
            EXPECT_GE(last.frame.minY(), band.top - 0.01) << describe(last.frame) << " under the bar ending at " << band.top
                                                          << "\n" << host.screen();
        }
        EXPECT_LE(last.frame.maxY(), band.bottom + 0.01) << describe(last.frame) << " past the bar starting at " << band.bottom
                                                         << "\n" << host.screen();
        if (!last.view) continue;
        try {
            host.driver().tapView(last.view);
        } catch (const DriverError& e) {
            ADD_FAILURE() << e.message();
        }
        break;  // the tap may have opened another page
    }
}

// The narrowest screen has the least room; the usual one is what most members see.
INSTANTIATE_TEST_SUITE_P(Hostile, ListEnds, ::testing::Combine(::testing::ValuesIn(pageNames()), ::testing::Values(320.0, 375.0)),
                         [](const auto& info) {
    return caseName(std::get<0>(info.param), std::get<1>(info.param));
});

// The lists the table above must reach: a page whose list stopped running past a
// screen would leave its row without a check.
TEST(ListEndsReach, TheListsOfTheTabsAndTheRecords) {
    for (const char* name : {"ProductList", "InvestorList", "FundRecords", "Repayments", "OwnInvestments", "Notices"}) {
        SCOPED_TRACE(name);
        OpenedPage opened(pageNamed(name), 375, longLists);
        EXPECT_FALSE(longListsOnScreen(opened.host.window()).empty()) << opened.host.screen();
    }
}

namespace {

// ---- every list of a page, where the page opens

// Where a page's lists may lie: inside the screen, below a navigation bar the
// page does not show through and above a tab bar that shows. A list may run under
// a see-through bar (a page laid out under it, as the phone lays the tab roots
// out under their tab bar) when its inset on that side keeps its content clear of
// the bar: what shows there is seen through the bar, never lost under it.
struct Room {
    Rect screen;
    double top = 0, bottom = 0;            // the bars no list goes under
    double clearTop = 0, clearBottom = 0;  // where a list's content starts and ends, inset included
    std::string why;
};

std::string points(double y) {
    std::ostringstream out;
    out << y;
    return out.str();
}

Room roomOnScreen(const std::shared_ptr<Window>& window) {
    Room room;
    room.screen = window->bounds();
    room.top = room.clearTop = room.screen.minY();
    room.bottom = room.clearBottom = room.screen.maxY();
    room.why = "the screen " + describe(room.screen);
    for (auto vc = window->topPresentedController(); vc;) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(vc)) {
            if (tabs->tabBarVisible()) {
                room.clearBottom = std::min(room.clearBottom, tabs->tabBar()->drawnFrameInRoot().minY());
                room.why += ", content above the tab bar at " + points(room.clearBottom);
            }
            vc = tabs->selectedViewController();
        } else if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
            auto bar = nav->navigationBar();
            if (!nav->navigationBarHidden() && !bar->hidden()) {
                const double foot = bar->drawnFrameInRoot().maxY();
                room.clearTop = std::max(room.clearTop, foot);
                if (bar->isOpaque()) room.top = std::max(room.top, foot);
                room.why += std::string(bar->isOpaque() ? ", below the opaque" : ", content below the see-through") +
                            " navigation bar ending at " + points(foot);
            }
            vc = nav->topViewController();
        } else {
            break;
        }
    }
    return room;
}

// A view that shows content it can scroll (or could, were scrolling on): tables,
// collections, scroll views, web views. Each is named with the page's views that
// hold it, so that a failure says which it is.
struct PageList {
    std::shared_ptr<View> view;
    bool acrossFixed = true, downFixed = true;  // no list holding it moves it that way
    std::string path;
};

bool isList(const std::shared_ptr<View>& v) {
    return std::dynamic_pointer_cast<ScrollView>(v) || std::dynamic_pointer_cast<WebView>(v);
}

// The lists under `v` that a member could see. A list inside another list that
// scrolls it along an axis may lie past the screen along that axis (a carousel
// in a row, the pages of a paged container beside the one shown); along the
// other it is held as any list.
void collectPageLists(const std::shared_ptr<View>& v, bool acrossFixed, bool downFixed, const std::string& path,
                      std::vector<PageList>& out) {
    if (v->hidden() || v->alpha() <= 0.01) return;
    const std::string here = path.empty() ? v->className() : path + " > " + v->className();
    if (isList(v)) out.push_back({v, acrossFixed, downFixed, here + " " + describe(v->drawnFrameInRoot())});
    if (auto scroll = std::dynamic_pointer_cast<ScrollView>(v); scroll && scroll->scrollEnabled) {
        const EdgeInsets in = scroll->contentInset;
        const Size content = scroll->contentSize(), shown = scroll->bounds().size;
        acrossFixed = acrossFixed && content.width + in.left + in.right <= shown.width + 1;
        downFixed = downFixed && content.height + in.top + in.bottom <= shown.height + 1;
    }
    for (auto& sub : v->subviews()) collectPageLists(sub, acrossFixed, downFixed, here, out);
}

std::vector<PageList> pageLists(const std::shared_ptr<Window>& window) {
    std::vector<PageList> out;
    if (auto top = window->topPresentedController()) collectPageLists(top->view(), true, true, "", out);
    return out;
}

}  // namespace

class PageLists : public ::testing::TestWithParam<std::tuple<std::string, double>> {};

TEST_P(PageLists, LieOnTheScreenBetweenTheBars) {
    const auto& [name, width] = GetParam();
    OpenedPage opened(pageNamed(name), width);
    TestHost& host = opened.host;
    const Room room = roomOnScreen(host.window());
    const double slack = 0.01;
    for (auto& list : pageLists(host.window())) {
        SCOPED_TRACE(list.path + " within " + room.why);
        const Rect r = list.view->drawnFrameInRoot();
        EdgeInsets inset;
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(list.view)) inset = scroll->contentInset;
        if (list.downFixed) {
            EXPECT_GE(r.minY(), room.top - slack) << host.screen();
            EXPECT_LE(r.maxY(), room.bottom + slack) << host.screen();
            // Under a see-through bar the content starts (or ends) clear of it; the
            // page's own use of its insets elsewhere is its own.
            if (r.minY() < room.clearTop) {
                EXPECT_GE(r.minY() + inset.top, room.clearTop - slack) << "inset " << inset.top << "\n" << host.screen();
            }
            if (r.maxY() > room.clearBottom) {
                EXPECT_LE(r.maxY() - inset.bottom, room.clearBottom + slack) << "inset " << inset.bottom << "\n" << host.screen();
            }
        }
        if (list.acrossFixed) {
            EXPECT_GE(r.minX(), room.screen.minX() - slack) << host.screen();
            EXPECT_LE(r.maxX(), room.screen.maxX() + slack) << host.screen();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, PageLists, ::testing::Combine(::testing::ValuesIn(everyPageName()), ::testing::Values(320.0, 375.0)),
                         [](const auto& info) {
    return caseName(std::get<0>(info.param), std::get<1>(info.param));
});

// The pages the table above must find lists on, one of each way a page makes
// them: the shared bases of the older lists, a table that does not scroll (the
// card pages), a table over a button bar, the tables in a paged container, a
// collection, a web view.
TEST(PageListsReach, EachWayAPageMakesItsList) {
    for (const char* name : {"Notices", "Activities", "Older_MyWithdrawDepositViewController", "Older_AddBankCardViewController",
                             "Older_ChangeBankCardViewController", "Invitation", "RedPackets", "ProductMaterials",
                             "Older_ZhucexieyiViewController", "Older_MoneyRecordViewController", "NoticeArticle"}) {
        SCOPED_TRACE(name);
        OpenedPage opened(pageNamed(name), 375);
        EXPECT_FALSE(pageLists(opened.host.window()).empty()) << opened.host.screen();
    }
}

namespace {

// The demo's answer with its list of records at `path` made a full page long
// (`count` records), so that the list shows its load-more footer.
HostileService::Answerer fullFirstPage(std::string path, std::string key, size_t count) {
    return [path, key, count](const FakeService::Request& r, const FakeService::Answer& normal) {
        bool ok = false;
        Value body = r.path == path ? Value::parse(normal.body, &ok) : Value();
        if (!ok || !body.isObject() || !body[key].isArray() || body[key].elements().empty()) return normal;
        Value records = Value::array();
        const auto& given = body[key].elements();
        for (size_t i = 0; i < count; ++i) records.append(given[i % given.size()]);
        body.set(key, records);
        FakeService::Answer a = normal;
        a.body = body.toJson();
        return a;
    };
}

}  // namespace

// A full first page of notices or activities: the footer under its last row
// reads "点击或上拉加载更多", and a finger on it asks for the second page.
TEST(ListEndsFooter, OfTheNoticesAndTheActivitiesCanBeTappedAndLoadsTheNextPage) {
    struct List {
        const char* page;
        const char* path;
        const char* key;  // the answer's records
        const char* pageField;
        size_t fullPage;
    };
    for (const List list : {List{"Notices", "/rest/articleList/app_site_notice", "articleItemList", "pager.pageNumber", 15},
                            List{"Activities", "/rest/activity", "activityList", "pageNumber", 150}}) {
        for (double width : {320.0, 375.0}) {
            SCOPED_TRACE(caseName(list.page, width));
            OpenedPage opened(pageNamed(list.page), width, fullFirstPage(list.path, list.key, list.fullPage));
            TestHost& host = opened.host;
            auto first = host.service().lastRequest(list.path);
            ASSERT_TRUE(first) << host.screen();
            ASSERT_EQ(first->queryField(list.pageField), "1");
            try {
                host.tap("点击或上拉加载更多");
            } catch (const DriverError& e) {
                ADD_FAILURE() << e.message();
                continue;
            }
            auto last = host.service().lastRequest(list.path);
            ASSERT_TRUE(last);
            EXPECT_EQ(last->queryField(list.pageField), "2") << host.screen();
        }
    }
}
