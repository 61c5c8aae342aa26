// The table of every page's loads (loads/*.cpp) cannot miss a load: each page
// of the registry, and each older page the runner opens, is opened on the demo's answers, and every request it
// sends while opening must have a row there for that page. What a page sends is
// known two ways: the kit names the page of every load and list it sends
// (LoadLog), and the service's journal holds the rest (a GET made outside the
// kit counts for the page being opened; pictures and POSTs are no loads).
// Requests of other pages (a tab root that shows again) count for those pages.
//
// The registry cannot miss a page either: from every page of it, every control
// and row on screen is tapped once; a page that opens and sends a load must be
// a page of the registry (known by its class).
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <iostream>
#include <cstdlib>
#include <map>
#include <regex>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HostilePages.h"
#include "HostileService.h"
#include "OlderPages.h"
#include "PageLoads.h"
#include "TestHost.h"
#include "net/ServiceConfig.h"
#include "components/StatusOverlay.h"
#include "ui/LoadLog.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/CollectionView.h"
#include "uikit/Control.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextField.h"
#include "host/Driver.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/Window.h"

using namespace loads;

namespace hostile {
// A failing case names its page.
void PrintTo(const Page& page, std::ostream* os) { *os << page.name; }
}  // namespace hostile

namespace {

std::string className(const ViewController& page) {
    int status = 0;
    const char* mangled = typeid(page).name();
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

std::vector<Row> allRows() {
    std::vector<Row> rows;
    for (auto part : {accountRows, investRows, walletRows, rewardsRows, contentRows})
        for (auto& row : part()) rows.push_back(row);
    return rows;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The path a URL of the service names, as the service sees it after "/rest".
std::string pathOf(const std::string& url) {
    const std::string base = ServiceConfig::serviceBase();
    std::string path = url.rfind(base, 0) == 0 ? url.substr(base.size()) : url;
    const size_t query = path.find('?');
    return query == std::string::npos ? path : path.substr(0, query);
}

// Whether the path names a picture (the image loader's, not a load of data).
bool picture(const std::string& path) {
    for (const char* ext : {".png", ".jpg", ".jpeg", ".gif"})
        if (endsWith(path, ext)) return true;
    return false;
}

// The loads under "/rest" from `from` on, as paths after "/rest": the GETs (a POST
// is a submission or a report), pictures left out.
std::vector<std::string> restPaths(TestHost& host, size_t from) {
    std::vector<std::string> out;
    auto all = host.service().requests();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].method == "GET" && all[i].path.rfind("/rest/", 0) == 0 && !picture(all[i].path))
            out.push_back(all[i].path.substr(5));
    return out;
}

// What one page sent while it opened, by page.
struct Opening {
    std::shared_ptr<ViewController> page;           // on top once opened
    std::vector<std::string> own;                   // the opened page's (or no page's)
};

// Watches the kit while it lives: every load and list page, with its page (none
// for the app's own).
struct KitWatch {
    std::vector<std::pair<std::shared_ptr<ViewController>, std::string>> sent;
    KitWatch() {
        LoadLog::setWatcher([this](const ViewController* page, const std::string& url, LoadLog::Kind kind) {
            // The app's own requests (no page) count for no page.
            if (kind != LoadLog::Kind::Submission)
                sent.push_back({page ? const_cast<ViewController*>(page)->shared_from_this() : nullptr, pathOf(url)});
        });
    }
    ~KitWatch() { LoadLog::setWatcher(nullptr); }
};

// Whether `by` is `page` or a page it holds (a child page shows as part of it).
bool partOf(const std::shared_ptr<ViewController>& by, const std::shared_ptr<ViewController>& page) {
    for (auto p = by; p; p = p->parentViewController())
        if (p == page) return true;
    return false;
}

// Launches a host on the demo's answers and opens `page` as a person would.
struct Opened {
    TestHost host{TestHost::Options::unlaunched()};
    std::unique_ptr<hostile::HostileService> service;
    Opening opening;

    explicit Opened(const hostile::Page& page) {
        service = std::make_unique<hostile::HostileService>(host, page.loggedIn);
        std::unique_ptr<KitWatch> watch;
        if (page.atLaunch) watch = std::make_unique<KitWatch>();
        host.launch();
        if (!page.atLaunch && host.showing("关闭")) host.tap("关闭");
        if (page.prepare) page.prepare(host);
        if (!watch) watch = std::make_unique<KitWatch>();
        const size_t before = page.atLaunch ? 0 : host.service().requests().size();
        page.open(host);
        host.settle();
        opening.page = host.top();
        std::vector<std::string> sent = restPaths(host, before);
        for (auto& [by, path] : watch->sent) {
            if (partOf(by, opening.page)) continue;
            // Another page's: it counts for that page.
            auto at = std::find(sent.begin(), sent.end(), path);
            if (at != sent.end()) sent.erase(at);
        }
        opening.own = sent;
    }
};

bool hasRow(const std::vector<Row>& rows, const std::string& page, const std::string& path) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const Row& r) { return r.page == page && (path == r.load || endsWith(path, r.load)); });
}

// The live pages of the registry.
std::vector<hostile::Page> livePages() {
    std::vector<hostile::Page> out;
    for (auto& p : hostile::pages())
        if (p.name.rfind("Older_", 0) != 0) out.push_back(p);
    return out;
}

class LoadRows : public ::testing::TestWithParam<hostile::Page> {};

TEST_P(LoadRows, EveryLoadThePageSendsHasARow) {
    const hostile::Page& page = GetParam();
    Opened opened(page);
    ASSERT_TRUE(opened.opening.page) << opened.host.screen();
    const auto rows = allRows();
    std::set<std::string> missing;
    for (auto& path : opened.opening.own)
        if (!hasRow(rows, page.name, path)) missing.insert(path);
    std::string list;
    for (auto& path : missing) list += "\n  " + path;
    EXPECT_TRUE(missing.empty()) << "page " << page.name << " (" << className(*opened.opening.page)
                                 << ") loads without a row in tests/hostile/loads:" << list;
}

std::string nameOf(const ::testing::TestParamInfo<hostile::Page>& info) {
    std::string name = info.param.name;
    for (auto& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// The older pages that no page opens are in the table too: the runner opens them.
INSTANTIATE_TEST_SUITE_P(Pages, LoadRows, ::testing::ValuesIn(hostile::allPages()), nameOf);

// ---- the registry cannot miss a page

// Whether a tap on the view can reach something that reacts: an enabled control,
// a row of a list, a view with a recogniser.
bool tappable(const std::shared_ptr<View>& view) {
    for (auto cur = view; cur; cur = cur->superview()) {
        if (!cur->userInteractionEnabled()) return false;
        if (std::dynamic_pointer_cast<TextField>(cur)) return false;
        if (auto control = std::dynamic_pointer_cast<::Control>(cur)) return control->enabled();
        if (std::dynamic_pointer_cast<TableViewCell>(cur) || std::dynamic_pointer_cast<CollectionViewCell>(cur)) return true;
        if (!cur->gestureRecognizers().empty()) return true;
    }
    return false;
}

struct Target {
    std::string text;
    size_t index;
    bool operator<(const Target& o) const { return text < o.text || (text == o.text && index < o.index); }
};

// What a person could tap on the screen, by its text.
std::vector<Target> targets(TestHost& host) {
    std::vector<Target> out;
    std::set<Target> seen;
    for (auto& v : host.driver().visibleViews()) {
        const std::string text = v->visibleText();
        if (text.empty() || text.size() > 90 || !tappable(v)) continue;
        auto all = host.driver().findAll(text);
        auto at = std::find(all.begin(), all.end(), v);
        if (at == all.end()) continue;
        Target t{text, static_cast<size_t>(at - all.begin())};
        if (seen.insert(t).second) out.push_back(t);
    }
    return out;
}

// The class of every page of the registry (older pages included), as it opens.
const std::set<std::string>& registryClasses() {
    static const std::set<std::string> classes = [] {
        std::set<std::string> out{className(*make<hostile::OpenerPage>())};
        for (auto& p : hostile::pages()) {
            Opened opened(p);
            if (opened.opening.page) out.insert(className(*opened.opening.page));
        }
        return out;
    }();
    return classes;
}

class RegistryPages : public ::testing::TestWithParam<hostile::Page> {};

// From the page, every text a person could tap is tapped once (alerts and sheets
// answered with their first button): a page it opens that loads must be one of
// the registry, so that the table above covers its loads.
TEST_P(RegistryPages, EveryPageOneTapAwayThatLoadsIsInTheRegistry) {
    const hostile::Page& page = GetParam();
    const auto& known = registryClasses();
    auto opened = std::make_unique<Opened>(page);
    ASSERT_TRUE(opened->opening.page);
    hostile::answerModals(opened->host);
    const auto all = targets(opened->host);
    std::set<std::string> missing;
    for (const Target& t : all) {
        if (opened->host.top() != opened->opening.page) {
            opened = std::make_unique<Opened>(page);
            hostile::answerModals(opened->host);
        }
        TestHost& host = opened->host;
        KitWatch watch;
        try {
            host.tap(t.text, t.index);
        } catch (const DriverError&) {
            continue;  // not there any more (a list redrawn)
        }
        hostile::answerModals(host);
        auto top = host.top();
        if (std::getenv("HOSTILE_DEBUG")) std::cerr << page.name << " tap " << t.text << " -> " << (top ? className(*top) : "-") << "\n";
        if (!top || top == opened->opening.page) continue;
        const bool loads = std::any_of(watch.sent.begin(), watch.sent.end(), [&](auto& s) { return partOf(s.first, top); });
        if (loads && !known.count(className(*top)))
            missing.insert(className(*top) + " (tap \"" + t.text + "\" on " + page.name + ")");
        try {
            host.back();
            hostile::answerModals(host);
        } catch (const DriverError&) {
        }
    }
    std::string list;
    for (auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "pages that load and are not in the registry (tests/hostile/HostilePages.h):" << list;
}

INSTANTIATE_TEST_SUITE_P(Pages, RegistryPages, ::testing::ValuesIn(livePages()), nameOf);

}  // namespace

// ---- no control acts on a load still out

namespace {

// A page opened with the loads of its rows held (a slow service): they stay out
// until release() lets the demo answer them, and later requests for them too.
// The screen without the rows' selection marks: a row left selected by a tap
// that did nothing else is no setting of the member's.
std::string withoutSelection(std::string screen) {
    static const std::regex marks(R"( selected=\[[^\]]*\]| selected(?=\n| ))");
    return std::regex_replace(screen, marks, "");
}

// A page's loads held (a slow service) until release() lets the demo answer
// them: the openings below hold them as the page opens or as it shows again.
struct HeldLoadsOf {
    TestHost host{TestHost::Options::unlaunched()};
    std::unique_ptr<hostile::HostileService> service;
    std::vector<std::string> loads;  // paths after "/rest"
    std::shared_ptr<ViewController> page;

    HeldLoadsOf(const hostile::Page& p, std::vector<std::string> held) : loads(std::move(held)) {
        service = std::make_unique<hostile::HostileService>(host, p.loggedIn);
    }
    void hold() {
        for (auto& path : loads) host.service().hang("GET", "/rest" + path);
    }
    void release() {
        auto* demo = service.get();
        for (auto& path : loads)
            host.service().stubHandler("GET", "/rest" + path, [demo](const FakeService::Request& r) { return demo->demoAnswer(r); });
        for (auto& r : host.service().held()) host.service().releaseOldest(demo->demoAnswer(r));
        host.settle();
    }
    // A tap changed the page at once: that change holds once the loads came.
    void expectTheTapHolds(const std::string& untouched, const std::string& after, const char* what) {
        release();
        hostile::answerModals(host);
        if (host.top() != page) return;
        EXPECT_NE(withoutSelection(host.screen()), untouched) << what << "; on the tap:\n" << after;
    }
};

struct HeldOpening : HeldLoadsOf {
    HeldOpening(const hostile::Page& p, std::vector<std::string> held) : HeldLoadsOf(p, std::move(held)) {
        if (p.atLaunch) hold();
        host.launch();
        if (!p.atLaunch && host.showing("关闭")) host.tap("关闭");
        if (p.prepare) p.prepare(host);
        if (!p.atLaunch) hold();
        p.open(host);
        host.settle();
        page = host.top();
    }
};

// The loads a page sends as it opens, by its rows.
std::vector<std::string> openingLoads(const std::string& page) {
    std::vector<std::string> out;
    for (auto& row : allRows())
        if (row.page == page && row.sentOnOpening && std::find(out.begin(), out.end(), row.load) == out.end())
            out.push_back(row.load);
    return out;
}

// What a person could tap on the screen: the targets with a text, and the
// controls without one (a switch), by their class.
std::vector<Target> controlsAndTargets(TestHost& host) {
    std::vector<Target> out = targets(host);
    std::set<Target> seen(out.begin(), out.end());
    for (auto& v : host.driver().visibleViews()) {
        auto control = std::dynamic_pointer_cast<::Control>(v);
        if (!control || !v->visibleText().empty() || !tappable(v) || std::dynamic_pointer_cast<Button>(v)) continue;
        auto all = host.driver().findTargets(v->className());
        auto at = std::find(all.begin(), all.end(), v);
        if (at == all.end()) continue;
        Target t{v->className(), static_cast<size_t>(at - all.begin())};
        if (seen.insert(t).second) out.push_back(t);
    }
    return out;
}

std::vector<hostile::Page> pagesThatLoad() {
    std::vector<hostile::Page> out;
    for (auto& p : hostile::allPages())
        if (!openingLoads(p.name).empty()) out.push_back(p);
    return out;
}

}  // namespace

class HeldLoads : public ::testing::TestWithParam<hostile::Page> {};

// Every control a person could tap on the page while its loads are still out
// either takes no touch (nothing changes, nothing is sent), waits for them (a
// spinner notice of the page; it acts or is told once they came), tells or
// asks something of its own (never a failure that did not happen), or opens
// another page. What a tap changed on the page stays once the loads came: the data does
// not silently put back what the member just set.
TEST_P(HeldLoads, NoControlActsBeforeItsLoad) {
    const hostile::Page& page = GetParam();
    const auto loads = openingLoads(page.name);
    // What the page shows once its loads came, untouched.
    std::string untouched;
    std::vector<Target> all;
    {
        HeldOpening opened(page, loads);
        ASSERT_TRUE(opened.page) << opened.host.screen();
        all = controlsAndTargets(opened.host);
        if (std::getenv("HOSTILE_DEBUG"))
            for (auto& t : all) std::cerr << "target \"" << t.text << "\" " << t.index << "\n";
        opened.release();
        hostile::answerModals(opened.host);
        untouched = withoutSelection(opened.host.screen());
    }
    for (const Target& t : all) {
        SCOPED_TRACE("tap \"" + t.text + "\" " + std::to_string(t.index) + " on " + page.name);
        HeldOpening opened(page, loads);
        TestHost& host = opened.host;
        if (host.top() != opened.page) continue;
        const std::string before = withoutSelection(host.screen());
        const size_t sentBefore = host.service().requests().size();
        try {
            host.tap(t.text, t.index);
        } catch (const DriverError&) {
            continue;  // not there any more
        }
        if (host.top() != opened.page) continue;  // another page: its own loads are its own rows
        const std::string after = withoutSelection(host.screen());
        if (std::getenv("HOSTILE_DEBUG")) std::cerr << "--- before\n" << before << "--- after\n" << after;
        const bool waits = StatusOverlay::kind() == StatusOverlay::Kind::Spinner && StatusOverlay::owner() == opened.page.get();
        std::vector<std::string> sent;
        auto journal = host.service().requests();
        for (size_t i = sentBefore; i < journal.size(); ++i) sent.push_back(journal[i].method + " " + journal[i].path);
        if (auto alert = host.alert()) {
            EXPECT_NE(alert->message(), "获取数据失败,请检查您的网络") << "a failure told while the load is out\n" << after;
            continue;
        }
        if (Application::shared().topSheet()) continue;  // a question of the page's own (the hotline)
        if (waits) {
            opened.release();
            if (auto alert = host.alert()) {
                EXPECT_NE(alert->message(), "获取数据失败,请检查您的网络") << "the waiting tap told a failure\n" << host.screen();
            }
            continue;
        }
        if (after == before) {
            std::string list;
            for (auto& s : sent) list += "\n  " + s;
            EXPECT_TRUE(sent.empty()) << "a tap that changed nothing sent requests while the load is out:" << list;
            continue;
        }
        opened.expectTheTapHolds(untouched, after, "what the tap set went back silently when the load came");
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, HeldLoads, ::testing::ValuesIn(pagesThatLoad()), nameOf);

// ---- no reload undoes what the member did

namespace {

// A page opened on the demo's answers, left for a page pushed over it and come
// back to: the loads it asks for again as it shows are held (a slow service)
// until release() lets the demo answer them.
struct HeldReload : HeldLoadsOf {
    HeldReload(const hostile::Page& p, std::vector<std::string> held) : HeldLoadsOf(p, std::move(held)) {
        host.launch();
        if (!p.atLaunch && host.showing("关闭")) host.tap("关闭");
        if (p.prepare) p.prepare(host);
        p.open(host);
        host.settle();
        hostile::answerModals(host);
        page = host.top();
        auto nav = page ? page->navigationController() : nullptr;
        if (!nav) return;
        auto over = make<hostile::OpenerPage>();
        over->hidesBottomBarWhenPushed = true;
        nav->pushViewController(over, true);
        host.settle();
        hold();
        nav->popViewControllerAnimated(true);
        host.settle();
    }
    bool reloading() { return host.top() == page && host.service().heldCount() > 0; }
};

// The pages that ask for their loads again as they show (the rest load once, as
// they open): the test below the table holds the list to what the pages do.
const std::set<std::string> kAskAgainAsTheyShow = {
    "HomePage", "ProductList", "Purse", "AccountCenter", "ForgotTransactionPasswordSms", "ForgotTransactionPassword",
    "ProductDetail", "ProductDetailLoggedOut", "AutoInvest", "InvestShownAgain", "TopUp", "BindCard", "BoundCard",
    "MorePage", "MorePageLoggedOut", "Older_AddBankCardViewController", "Older_AutomaticBidViewController",
    "Older_ChangeBankCardViewController", "Older_MyRedPacketViewController", "Older_MyTopUpViewController",
    "Older_MyWithdrawDepositViewController", "Older_NameCheckViewController", "Older_VoucherRecordViewController",
};

std::vector<hostile::Page> pagesThatReload() {
    std::vector<hostile::Page> out;
    for (auto& p : pagesThatLoad())
        if (kAskAgainAsTheyShow.count(p.name)) out.push_back(p);
    return out;
}

}  // namespace

// Every page that loads is in the reload table below exactly when it asks for a
// load again as it shows.
TEST(HeldReloadsTable, HoldsThePagesThatAskAgainAsTheyShow) {
    for (const hostile::Page& page : pagesThatLoad()) {
        HeldReload opened(page, openingLoads(page.name));
        EXPECT_EQ(opened.reloading(), kAskAgainAsTheyShow.count(page.name) == 1)
            << page.name << (opened.reloading() ? " asks again as it shows" : " asks for nothing again as it shows");
    }
}

class HeldReloads : public ::testing::TestWithParam<hostile::Page> {};

// Back on a page, its loads asked for again: every control tapped while they
// are out waits for them (it acts once they came), or what it set stays once
// they came. The answer to a load sent before the tap never puts back what the
// member just set.
TEST_P(HeldReloads, NoReloadUndoesATap) {
    const hostile::Page& page = GetParam();
    const auto loads = openingLoads(page.name);
    std::string untouched;
    std::vector<Target> all;
    {
        HeldReload opened(page, loads);
        ASSERT_TRUE(opened.reloading()) << page.name << " asks for nothing again as it shows";
        all = controlsAndTargets(opened.host);
        opened.release();
        hostile::answerModals(opened.host);
        untouched = withoutSelection(opened.host.screen());
    }
    for (const Target& t : all) {
        SCOPED_TRACE("tap \"" + t.text + "\" " + std::to_string(t.index) + " on " + page.name);
        HeldReload opened(page, loads);
        TestHost& host = opened.host;
        if (!opened.reloading()) continue;
        const std::string before = withoutSelection(host.screen());
        try {
            host.tap(t.text, t.index);
        } catch (const DriverError&) {
            continue;
        }
        if (host.top() != opened.page) continue;  // another page
        if (host.alert() || Application::shared().topSheet()) continue;  // a question or a notice of the page's own
        const bool waits = StatusOverlay::kind() == StatusOverlay::Kind::Spinner && StatusOverlay::owner() == opened.page.get();
        if (waits) continue;
        const std::string after = withoutSelection(host.screen());
        if (after == before) continue;
        opened.expectTheTapHolds(untouched, after, "what the tap set went back when the reload came");
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, HeldReloads, ::testing::ValuesIn(pagesThatReload()), nameOf);
