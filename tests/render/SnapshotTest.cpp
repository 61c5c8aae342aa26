// Screens against their references: the outline of each tab's root page and of
// the login, detail, confirmation and purse pages at the three phone widths, and
// pictures of four key screens at 375. The app runs on the fake service with fixed
// answers (and fixed pictures), on virtual time, in a pinned time zone.
//
// A reference is never made here unless asked: UPDATE_SNAPSHOTS=1 scripts/test
// rewrites them all; otherwise a missing or different one fails, and the actual
// outline or picture is left beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CutFigures.h"
#include "ReadableTexts.h"
#include "TestDates.h"
#include "Snapshots.h"
#include "TestHost.h"
#include "foundation/Value.h"
#include "render/Render.h"

namespace {

// ---- the service's answers

// The amounts the screens show: those of the pictures, or the widest the service
// sends, eight integer digits (for the check that every figure shows whole).
struct Amounts {
    // The defaults are the amounts the picture references are drawn with.
    std::string account = "100000.00", balance = "75000.00", able = "5000.00";
    std::string totalIncome = "1520.5", tenderMoney = "11000", repaymentMoney = "10250.456";
    std::string baseApr = "12.00", awardApr = "2.00", listAwardApr = "1.00";
    // The home page's featured product, as the service sends it there.
    std::string featuredAccount = "100000", featuredBaseApr = "12", featuredAwardApr = "2";
    // Every amount has eight integer digits, so the ScreenFigures cases with large set check the
    // widest figures the service sends.
    static Amounts large() {
        return {.account = "12500000.00", .balance = "10360000.00", .able = "12500000.00",
                .totalIncome = "12500000.55", .tenderMoney = "12500000", .repaymentMoney = "12500000.456",
                .baseApr = "12.50", .awardApr = "10.05", .listAwardApr = "10.05",
                .featuredAccount = "12500000.00", .featuredBaseApr = "12.50", .featuredAwardApr = "10.05"};
    }
};

// Builds one entry of the product list. name, schedule, baseApr and timeLimit come from the
// arguments, awardApr and account come from the Amounts, and type and lowestAccount are fixed.
Value product(long id, const std::string& name, double schedule, const std::string& apr, int days, const Amounts& a) {
    return Value::object({{"id", id},
                          {"name", name},
                          {"type", "2"},
                          {"baseApr", apr},
                          {"awardApr", a.listAwardApr},
                          {"timeLimit", days},
                          {"lowestAccount", "100"},
                          {"schedule", schedule},
                          {"account", a.account}});
}

std::string listJson(const Amounts& a) {
    // Four products with different progress. Product 1001 comes first, so the detail and
    // confirmation screens reach it with tapRow(0).
    Value list = Value::array({product(1001, "稳盈宝 第42期", 25.0, "12.00", 90, a), product(1002, "月月盈 第7期", 68.5, "9.50", 30, a),
                               product(1003, "季季享 第3期", 100.0, "10.00", 90, a), product(1004, "新手专享 第1期", 5.0, "13.00", 15, a)});
    // R0001 is the code paired with the successful answers here; the logged-out answer uses U0000
    // instead.
    return Value::object({{"rcd", "R0001"}, {"rmg", "成功"}, {"borrowItemList", list}}).toJson();
}

std::string indexJson(const Amounts& a) {
    Value banners = Value::array({Value::object({{"imageUrl", "/upload/banner-1.png"}, {"typeTarget", "http://h/mobile/help"}}),
                                  Value::object({{"imageUrl", "/upload/banner-2.png"}, {"typeTarget", "http://h/mobile/help"}})});
    // Reuses id 1001 but takes its figures from the featured fields, which are strings without
    // decimals, as the home page receives them.
    Value featured = Value::object({{"id", 1001}, {"name", "稳盈宝 第42期"}, {"baseApr", a.featuredBaseApr},
                                    {"awardApr", a.featuredAwardApr}, {"timeLimit", "90"}, {"account", a.featuredAccount},
                                    {"schedule", "25"}, {"lowestAccount", "100"}});
    return Value::object({{"rcd", "R0001"}, {"indexImageItemList", banners}, {"indexBorrow", featured}}).toJson();
}

// Served through stubPrefix on /rest/borrow/, so every product id gets this same detail.
std::string detailJson(const Amounts& a) {
    // The amounts are spliced in as quoted JSON strings, so any text in Amounts still yields valid
    // JSON here.
    return okJson(R"("id":1001,"name":"稳盈宝 第42期","account":")" + a.account + R"(","balance":")" + a.balance +
                  R"(","lowestAccount":"100",)"
                  R"("timeLimit":90,"baseApr":")" + a.baseApr + R"(","awardApr":")" + a.awardApr + R"(","showSchedule":25.0,)"
                  R"("styleName":"按月付息,到期还本","verifyTime":1763769600000,"awardScale":"1",)"
                  R"("content":"借款用途:经营扩张。","borrowVerifyJson":{"idCard":"1","income":1},)"
                  R"("borImage":[{"name":"材料1","url":"/upload/a.png"},{"name":"材料2","url":"/upload/b.png"}],)"
                  R"("userAbleMoney":")" + a.able + R"(","userFlg":1,"showBorrowStatus":"募集中")");
}

// The user-center answer when nobody is logged in. With it, the purse tab leads to the login page.
const char* const kLoggedOut = R"({"rcd":"U0000","rmg":"登录已失效"})";
std::string userJson(const Amounts& a) {
    // totalIncome, tenderMoney and repaymentMoney go in unquoted as JSON numbers, so those Amounts
    // fields must be valid number literals, for example "10250.456". ableMoney is quoted.
    return R"({"rcd":"R0001","rmg":"成功","username":"13800000000","litpic":"/upload/face.png",
    "realStatus":1,"realName":"王小明","totalIncome":)" + a.totalIncome + R"(,"tenderMoney":)" + a.tenderMoney +
           R"(,"tenderTime":1765497600000,"repaymentMoney":)" + a.repaymentMoney + R"(,"repaymentTime":1768089600000,"ableMoney":")" +
           a.able + R"("})";
}

// A picture the service serves for any path: a smooth blend whose hues come from
// the path, so each picture is told apart and every run draws the same.
std::string pictureFor(const std::string& path) {
    // 32-bit FNV-1a over the path's bytes. The result is the same on every run, so the same path
    // always gives the same picture.
    unsigned hash = 2166136261u;
    for (unsigned char c : path) hash = (hash ^ c) * 16777619u;
    Render::Picture p;
    p.width = 120;
    p.height = 60;
    p.rgba.resize((size_t)p.width * p.height * 4);
    // Each base channel comes from a different byte range of the hash: red falls in 120–219, green
    // in 140–219 and blue in 160–249.
    const int r0 = 120 + (int)(hash % 100), g0 = 140 + (int)((hash >> 8) % 80), b0 = 160 + (int)((hash >> 16) % 90);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint8_t* px = &p.rgba[((size_t)y * p.width + x) * 4];
            // The gradients are clamped at 255. At x = 119, red is r0 + 59, which is at most 278,
            // so it clamps to 255.
            px[0] = (uint8_t)std::min(255, r0 + x / 2);
            px[1] = (uint8_t)std::min(255, g0 + y);
            px[2] = (uint8_t)std::min(255, b0 + (x + y) / 4);
            // Fully opaque, so nothing depends on the background behind the picture.
            px[3] = 255;
        }
    return Render::encodePng(p);
}

void serve(FakeService& service, bool loggedIn, const Amounts& amounts) {
    // stub matches the exact path, so the logged-in switch changes only this answer.
    service.stub("GET", "/rest/userCenter", loggedIn ? userJson(amounts) : kLoggedOut);
    service.stub("GET", "/rest/index", indexJson(amounts));
    // The scroll pictures are answered with the E0001 code instead of R0001.
    service.stub("GET", "/rest/scrollpic", R"({"rcd":"E0001","rmg":"暂无"})");
    service.stub("GET", "/rest/borrow", listJson(amounts));
    // The trailing slash keeps the list at /rest/borrow apart from the details under
    // /rest/borrow/.
    service.stubPrefix("GET", "/rest/borrow/", detailJson(amounts));
    service.stub("POST", "/rest/firstStarting", okJson());
    // Any GET under /mobile/ gets a PNG generated from its path, so the banners, face and
    // materials each look different.
    service.stubPrefixHandler("GET", "/mobile/", [](const FakeService::Request& r) {
        FakeService::Answer a;
        a.contentType = "image/png";
        a.body = pictureFor(r.path);
        return a;
    });
}

// ---- the screens

struct Screen {
    std::string name;
    bool loggedIn;
    // Runs after launch and after the first notices are dismissed.
    std::function<void(TestHost&)> open;  // from the launched app
};

const std::vector<Screen>& screens() {
    // Built once and shared. These names must match the ones given to the instantiations, because
    // screenNamed looks them up by name.
    static const std::vector<Screen> list = {
        {"home", false, [](TestHost&) {}},
        {"products", false, [](TestHost& h) { h.tab("产品列表"); }},
        {"purse", true, [](TestHost& h) { h.tab("我的钱袋"); }},
        {"more", false, [](TestHost& h) { h.tab("更多"); }},
        // Without a login the purse tab brings up the login page.
        {"login", false, [](TestHost& h) { h.tab("我的钱袋"); }},
        {"detail", true, [](TestHost& h) {
             h.tab("产品列表");
             // Opens the first row of the list, product 1001.
             h.driver().tapRow(0);
         }},
        {"confirmation", true, [](TestHost& h) {
             h.tab("产品列表");
             h.driver().tapRow(0);
             // From the detail page, the invest button leads to the confirmation page.
             h.tap("立即投资");
         }},
    };
    return list;
}

// The app at a width, on the screen's page, with its notices faded.
struct Shown {
    // Declared before host, so the time zone is pinned before the host is built and stays pinned
    // until after the host is destroyed.
    PinnedTimeZone zone;  // the dates the pages print
    TestHost host;
    // The host is built with launch off, so the stubs and the login are in place before the
    // explicit launch makes its first requests.
    explicit Shown(const Screen& screen, double width, const Amounts& amounts = {}) : host(options(width)) {
        serve(host.service(), screen.loggedIn, amounts);
        if (screen.loggedIn) host.logIn();
        host.launch();
        dismissNotices();
        screen.open(host);
        // A second dismissal, because opening the screen can raise notices of its own.
        dismissNotices();
    }
    static TestHost::Options options(double width) {
        TestHost::Options o;
        o.width = width;
        o.launch = false;
        return o;
    }
    void dismissNotices() {
        // Six seconds of virtual time, one more than the longest notice.
        host.advance(6);  // self-hiding notices last at most 5 s
    }
    // The outline with the fake service's address (its port changes each run) made fixed.
    std::string outline() {
        std::string text = host.screen();
        const std::string base = host.service().baseUrl();
        // The search resumes at the replacement, which cannot contain base, so every occurrence is
        // replaced and the loop ends.
        for (size_t at = text.find(base); at != std::string::npos; at = text.find(base, at)) text.replace(at, base.size(), "SERVICE");
        return text;
    }
};

// The width is truncated to an integer: 375.0 gives "375".
std::string label(double width) { return std::to_string((int)width); }

// Returns nullptr for an unknown name, which the tests stop on with ASSERT_TRUE.
const Screen* screenNamed(const std::string& name) {
    for (auto& s : screens())
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

class ScreenOutlines : public ::testing::TestWithParam<std::tuple<std::string, double>> {};

TEST_P(ScreenOutlines, MatchTheirReference) {
    const auto& [name, width] = GetParam();
    const Screen* screen = screenNamed(name);
    ASSERT_TRUE(screen);
    Shown shown(*screen, width);
    // The reference name joins the screen and the width, for example "outline-detail-320". The
    // last argument decides whether a missing or different reference is rewritten.
    std::string failure = snapshots::checkText(snapshots::folder(), "outline-" + name + "-" + label(width), shown.outline(),
                                               snapshots::updating());
    EXPECT_TRUE(failure.empty()) << failure;
}

// Seven screens by three widths gives 21 cases, named like home_375.
INSTANTIATE_TEST_SUITE_P(Render, ScreenOutlines,
                         ::testing::Combine(::testing::Values("home", "products", "purse", "more", "login", "detail", "confirmation"),
                                            ::testing::Values(320.0, 375.0, 414.0)),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + label(std::get<1>(info.param)); });

class ScreenPictures : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenPictures, MatchTheirReferenceWithinTheTolerance) {
    const std::string name = GetParam();
    const Screen* screen = screenNamed(name);
    ASSERT_TRUE(screen);
    // Pictures are checked only at width 375, which renders at 750 by 1334 pixels.
    Shown shown(*screen, 375);
    Render::Picture picture = Render::screen(shown.host.window());
    ASSERT_EQ(picture.width, 750);
    ASSERT_EQ(picture.height, 1334);
    // Without a tolerance argument, checkPicture uses its default tolerance.
    std::string failure = snapshots::checkPicture(snapshots::folder(), "screen-" + name + "-375", picture, snapshots::updating());
    EXPECT_TRUE(failure.empty()) << failure;
}

// Pictures cover four of the seven screens.
INSTANTIATE_TEST_SUITE_P(Render, ScreenPictures, ::testing::Values("home", "products", "detail", "purse"),
                         [](const auto& info) { return info.param; });

// Every figure on these screens shows whole, at each width, with the pictures'
// amounts and with the widest ones.
class ScreenFigures : public ::testing::TestWithParam<std::tuple<std::string, double, bool>> {};

TEST_P(ScreenFigures, ShowWhole) {
    const auto& [name, width, large] = GetParam();
    const Screen* screen = screenNamed(name);
    ASSERT_TRUE(screen);
    // The large flag picks the eight-digit amounts; otherwise the default amounts are used.
    Shown shown(*screen, width, large ? Amounts::large() : Amounts{});
    const auto cut = figures::cut(shown.host.window());
    // On failure, the outline follows the report, so the cut figure can be found in its context.
    EXPECT_TRUE(cut.empty()) << figures::report(cut, name + " at " + label(width) + (large ? " with eight-digit amounts" : ""))
                             << shown.outline();
}

// Seven screens by three widths by two amount sets gives 42 cases; the large ones end in _large.
INSTANTIATE_TEST_SUITE_P(Render, ScreenFigures,
                         ::testing::Combine(::testing::Values("home", "products", "purse", "more", "login", "detail", "confirmation"),
                                            ::testing::Values(320.0, 375.0, 414.0), ::testing::Bool()),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_" + label(std::get<1>(info.param)) +
                                    (std::get<2>(info.param) ? "_large" : "");
                         });

// Every text on these screens reads as the picture draws it, at each width.
class ScreenTexts : public ::testing::TestWithParam<std::tuple<std::string, double>> {};

TEST_P(ScreenTexts, AreReadable) {
    const auto& [name, width] = GetParam();
    const Screen* screen = screenNamed(name);
    ASSERT_TRUE(screen);
    Shown shown(*screen, width);
    // On failure, the outline is printed after the report, as in ShowWhole.
    const auto faults = readable::faults(shown.host.window());
    EXPECT_TRUE(faults.empty()) << readable::report(faults, name + " at " + label(width)) << shown.outline();
}

// Covers the same 21 screen and width pairs as the outlines.
INSTANTIATE_TEST_SUITE_P(Render, ScreenTexts,
                         ::testing::Combine(::testing::Values("home", "products", "purse", "more", "login", "detail", "confirmation"),
                                            ::testing::Values(320.0, 375.0, 414.0)),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + label(std::get<1>(info.param)); });

// ---- the checks themselves

namespace {
// One folder per check name and process id. It is emptied first, so a leftover from an earlier run
// cannot act as a reference. It is not created here.
std::string scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("lc-snapshots-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}
bool exists(const std::string& path) { return std::filesystem::exists(path); }
}  // namespace

TEST(SnapshotChecks, TextsAreNeverRecordedUnlessAskedAndADifferenceShowsAsAUnifiedDiff) {
    const std::string dir = scratch("text");
    // With updating off and no reference, the check fails with "no reference" and writes nothing.
    std::string failure = snapshots::checkText(dir, "page", "a\nb\n", false);
    EXPECT_NE(failure.find("no reference"), std::string::npos) << failure;
    EXPECT_FALSE(exists(dir + "/page.txt"));

    // With updating on, the reference is written, the check passes, and no actual file is left.
    EXPECT_EQ(snapshots::checkText(dir, "page", "a\nb\n", true), "");
    EXPECT_TRUE(exists(dir + "/page.txt"));
    EXPECT_FALSE(exists(dir + "/page.actual.txt"));
    EXPECT_EQ(snapshots::checkText(dir, "page", "a\nb\n", false), "");

    // A different text fails with unified-diff lines and leaves page.actual.txt beside the
    // reference.
    failure = snapshots::checkText(dir, "page", "a\nc\n", false);
    EXPECT_NE(failure.find("-b\n+c\n"), std::string::npos) << failure;
    EXPECT_TRUE(exists(dir + "/page.actual.txt"));
    EXPECT_EQ(snapshots::checkText(dir, "page", "a\nb\n", false), "");
    EXPECT_FALSE(exists(dir + "/page.actual.txt")) << "a stale actual goes once the page matches again";
    std::filesystem::remove_all(dir);

    // Hunks: context around each change, far changes apart, the header's ranges.
    std::string expected, actual;
    for (int i = 1; i <= 20; ++i) {
        expected += "line " + std::to_string(i) + "\n";
        actual += (i == 2 ? "changed 2" : i == 18 ? "changed 18" : "line " + std::to_string(i)) + "\n";
    }
    actual += "line 21\n";
    EXPECT_EQ(snapshots::unifiedDiff(expected, actual, "old", "new"),
              "--- old\n+++ new\n"
              "@@ -1,5 +1,5 @@\n line 1\n-line 2\n+changed 2\n line 3\n line 4\n line 5\n"
              "@@ -15,6 +15,7 @@\n line 15\n line 16\n line 17\n-line 18\n+changed 18\n line 19\n line 20\n+line 21\n");
    // Identical texts give an empty diff, with no header.
    EXPECT_EQ(snapshots::unifiedDiff(expected, expected, "old", "new"), "");
}

TEST(SnapshotChecks, PicturesPassWithinTheToleranceAndLeaveTheActualAndADiffWhenNot) {
    const std::string dir = scratch("picture");
    Render::Picture p;
    p.width = 10;
    p.height = 10;
    // Every channel, alpha included, is 200.
    p.rgba.assign(10 * 10 * 4, 200);
    EXPECT_NE(snapshots::checkPicture(dir, "screen", p, false).find("no reference"), std::string::npos);
    EXPECT_EQ(snapshots::checkPicture(dir, "screen", p, true), "");

    auto near = p;
    // Only the red channel moves, by 10 on every pixel, which passes the default tolerance.
    for (size_t i = 0; i < near.rgba.size(); i += 4) near.rgba[i] = 210;  // every pixel a little off
    EXPECT_EQ(snapshots::checkPicture(dir, "screen", near, false), "");

    auto moved = p;
    // Row 5, columns 0–4: the red channel drops from 200 to 0, so exactly five pixels are clearly
    // different.
    for (int x = 0; x < 5; ++x) moved.rgba[(size_t)(5 * 10 + x) * 4] = 0;  // half a row clearly different
    // The second tolerance value is the number of differing pixels allowed: five differing pixels
    // fail with 4 and pass with 5.
    std::string failure = snapshots::checkPicture(dir, "screen", moved, false, {24, 4});
    EXPECT_NE(failure.find("5 pixels differ"), std::string::npos) << failure;
    EXPECT_TRUE(exists(dir + "/screen.actual.png"));
    EXPECT_TRUE(exists(dir + "/screen.diff.png"));
    EXPECT_EQ(snapshots::checkPicture(dir, "screen", moved, false, {24, 5}), "");
    // A passing check removes the diff picture left by the earlier failure.
    EXPECT_FALSE(exists(dir + "/screen.diff.png"));
    std::filesystem::remove_all(dir);
}
