// Every screen a member reaches (each page of the registry, the older pages as the
// runner opens them, and the roads inside pages: a choice, a second segment), on
// the demo service's answers:
// - no "(null)" where the page's own rules show none (a field the demo leaves out
//   reads as the platform's nil in a "%@");
// - with the answers widened to the widest figures the operator's service sends
//   (amounts of eight integer digits and two decimals, rates of two and two, counts
//   of four digits, red packets of "10000.00"), at 320, 375 and 414 points, every
//   figure shows whole (tests/support/CutFigures.h: not shortened, clipped, drawn
//   under 7 pt or up to the side of its badge), and no text is pushed into another,
//   out of its row or card, or under a picture (tests/support/ReadableTexts.h).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CutFigures.h"
#include "HostilePages.h"
#include "HostileService.h"
#include "OlderPages.h"
#include "OpenedPage.h"
#include "ReadableTexts.h"
#include "TestHost.h"
#include "foundation/Value.h"
#include "invest/KT_RedMoneyCell.h"
#include "render/Render.h"
#include "rewards/KT_HongbaoViewCell.h"
#include "uikit/Application.h"
#include "uikit/Label.h"

using namespace hostile;

namespace {

// ---- the widest figures

enum class Figure { Amount, Rate, Count, Days, RedPacket };

// The keys of the service's answers that hold figures, by kind. Ids, flags,
// states, dates, phones and card numbers keep the demo's values; so do terms,
// whose widest ("360" days) the demo sends already, and the days a red packet
// has left are at most that.
const std::map<std::string, Figure>& figureKeys() {
    static const std::map<std::string, Figure> keys = {
        // amounts
        {"totalIncome", Figure::Amount}, {"tenderMoney", Figure::Amount}, {"repaymentMoney", Figure::Amount},
        {"ableMoney", Figure::Amount}, {"account", Figure::Amount}, {"accountYes", Figure::Amount},
        {"balance", Figure::Amount}, {"lowestAccount", Figure::Amount}, {"mostAccount", Figure::Amount},
        {"userAbleMoney", Figure::Amount}, {"money", Figure::Amount}, {"hbMoney", Figure::Amount},
        {"sumGetHbMoney", Figure::Amount}, {"sumUseHbMoney", Figure::Amount}, {"sumCashMoney", Figure::Amount},
        {"sumFriendsTzMoney", Figure::Amount}, {"sumTzMoney", Figure::Amount}, {"uadSumMoney", Figure::Amount},
        {"autoTenderMoneyTop", Figure::Amount}, {"autoTenderMoneyLeave", Figure::Amount}, {"feeFixed", Figure::Amount},
        {"cashMoney", Figure::Amount}, {"rechargeMoneySum", Figure::Amount}, {"reward", Figure::Amount},
        {"cashMoneySum", Figure::Amount}, {"fee", Figure::Amount}, {"investorCollectionCapital", Figure::Amount},
        {"investorCollectionInterest", Figure::Amount}, {"total", Figure::Amount}, {"unableMoney", Figure::Amount},
        {"waitTotal", Figure::Amount}, {"waitInterest", Figure::Amount}, {"waitAccount", Figure::Amount},
        {"serviceCharge", Figure::Amount}, {"tenderAccount", Figure::Amount}, {"borrowAccount", Figure::Amount},
        {"interest", Figure::Amount}, {"ableAwardMoney", Figure::Amount},
        // rates and shares, in per cent
        {"baseApr", Figure::Rate}, {"awardApr", Figure::Rate}, {"apr", Figure::Rate}, {"yearApr", Figure::Rate},
        {"schedule", Figure::Rate}, {"showSchedule", Figure::Rate},
        // counts
        {"friendsCount", Figure::Count}, {"tenderSize", Figure::Count}, {"cashChargeTimes", Figure::Count},
        {"userCashChargeTimes", Figure::Count}, {"periods", Figure::Count}, {"repaymentPeriods", Figure::Count},
        // days left of a red packet, within its longest term
        {"overDays", Figure::Days},
    };
    return keys;
}

// The answers whose "money" is a red packet's value.
bool redPacketAnswer(const std::string& path) {
    return path == "/rest/hbList" || path == "/rest/hongbaoList" || path.rfind("/rest/borrow/", 0) == 0;
}

std::string widest(Figure kind) {
    switch (kind) {
    case Figure::Amount: return "88888888.88";
    case Figure::Rate: return "88.88";
    case Figure::Count: return "8888";
    case Figure::Days: return "360";
    case Figure::RedPacket: return "10000.00";
    }
    return "";
}

// `v` with every figure at its widest, in the kind it came in (a text stays a text).
Value widened(const Value& v, bool redPackets) {
    if (v.isArray()) {
        Value out = Value::array();
        for (auto& e : v.elements()) out.append(widened(e, redPackets));
        return out;
    }
    if (!v.isObject()) return v;
    Value out = Value::object();
    for (auto& [key, value] : v.members()) {
        auto it = figureKeys().find(key);
        if (it == figureKeys().end() || value.isNil() || value.isArray() || value.isObject()) {
            out.set(key, widened(value, redPackets));
            continue;
        }
        const Figure kind = key == "money" && redPackets ? Figure::RedPacket : it->second;
        const std::string text = widest(kind);
        if (value.isString()) out.set(key, text);
        else if (text.find('.') == std::string::npos) out.set(key, std::stoll(text));
        else out.set(key, std::stod(text));
    }
    return out;
}

FakeService::Answer widenedAnswer(const FakeService::Request& r, const FakeService::Answer& normal) {
    bool ok = false;
    Value body = r.path.rfind("/rest/", 0) == 0 ? Value::parse(normal.body, &ok) : Value();
    if (!ok || !body.isObject()) return normal;
    FakeService::Answer a = normal;
    a.body = widened(body, redPacketAnswer(r.path)).toJson();
    return a;
}

// ---- the screens

// The registry's pages, the older ones, and the roads inside pages that show
// figures of their own.
std::vector<Page> screens() {
    std::vector<Page> all = pages();
    for (auto& p : olderPages(all)) all.push_back(std::move(p));
    all.push_back({.name = "RedPacketChoice",
                   .prepare =
                       [](TestHost& h) {
                           pushOverOpener(h, productDetail());
                           h.tap("立即投资");
                       },
                   .open = [](TestHost& h) { h.tap("使用红包"); }});
    all.push_back({.name = "RepaymentsReceived",
                   .prepare = [](TestHost& h) { pushOverOpener(h, Nib::controller<KT_HuiKuanController>("KT_HuiKuanController")); },
                   .open = [](TestHost& h) { h.tap("已回款"); }});
    for (const char* tab : {"已使用", "已失效"})
        all.push_back({.name = std::string("RedPackets") + (tab == std::string("已使用") ? "Used" : "Lapsed"),
                       .prepare =
                           [](TestHost& h) {
                               h.tab(2);
                               h.tap("红包及奖励");
                           },
                       .open = [tab](TestHost& h) { h.tap(tab); }});
    return all;
}

const Page& screenNamed(const std::string& name) {
    static const std::vector<Page> all = screens();
    for (auto& p : all)
        if (p.name == name) return p;
    static const Page none{.name = "none", .open = [](TestHost&) {}};
    ADD_FAILURE() << "no screen " << name;
    return none;
}

std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (auto& p : screens()) names.push_back(p.name);
    return names;
}

}  // namespace

class DemoScreens : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoScreens, ShowNoNullTheirPageDoesNotShowItself) {
    const Page& page = screenNamed(GetParam());
    OpenedPage opened(page, 375);
    const std::string screen = opened.host.screen();
    EXPECT_EQ(screen.find("(null)"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("<null>"), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(Hostile, DemoScreens, ::testing::ValuesIn(screenNames()),
                         [](const auto& info) { return caseName(info.param, 375); });

class WidestFigures : public ::testing::TestWithParam<std::tuple<std::string, double>> {};

TEST_P(WidestFigures, ShowWhole) {
    const auto& [name, width] = GetParam();
    const Page& page = screenNamed(name);
    OpenedPage opened(page, width, widenedAnswer);
    auto cut = figures::cut(opened.host.window());
    // A bank's name is read as a figure is: "中国建…" could be any of several.
    for (auto& c : Render::cutTexts(opened.host.window()))
        if (!figures::isFigure(c.text) && c.text.find("银行") != std::string::npos) cut.push_back(Render::describe(c));
    EXPECT_TRUE(cut.empty()) << figures::report(cut, name + " at " + std::to_string((int)width)) << opened.host.screen();
    // Wide figures move texts, not their colours: what they break is where the letters go.
    auto moved = readable::faults(opened.host.window());
    std::erase_if(moved, [](const std::string& fault) { return fault.find(": in the colour of") != std::string::npos; });
    EXPECT_TRUE(moved.empty()) << readable::report(moved, name + " at " + std::to_string((int)width)) << opened.host.screen();
}

INSTANTIATE_TEST_SUITE_P(Hostile, WidestFigures,
                         ::testing::Combine(::testing::ValuesIn(screenNames()), ::testing::Values(320.0, 375.0, 414.0)),
                         [](const auto& info) { return caseName(std::get<0>(info.param), std::get<1>(info.param)); });

// The widening itself: figures by their keys, in the kind they came in; the rest
// as it was.
TEST(WidestFiguresAnswers, WidenFiguresByTheirKeysAndLeaveTheRest) {
    const Value demo = Value::parse(
        R"({"rcd":"R0001","ableMoney":"50000.00","tenderSize":2,"baseApr":"10.00","timeLimit":"30","id":"1001",
            "list":[{"money":"20","createDate":1795600800000,"username":"139****8888"}],"waitAccount":null})");
    EXPECT_EQ(widened(demo, false).toJson(),
              R"({"rcd":"R0001","ableMoney":"88888888.88","tenderSize":8888,"baseApr":"88.88","timeLimit":"30","id":"1001",)"
              R"("list":[{"money":"88888888.88","createDate":1795600800000,"username":"139****8888"}],"waitAccount":null})");
    EXPECT_EQ(widened(demo, true)["list"][0]["money"].stringValue(), "10000.00");
}

// ---- the red packets' pictures, which the resources lack: their stand-in boxes
// under the packets' texts

namespace {

template <class T>
std::shared_ptr<T> firstIn(const std::shared_ptr<View>& v) {
    if (auto found = std::dynamic_pointer_cast<T>(v)) return found;
    for (auto& sub : v->subviews())
        if (auto found = firstIn<T>(sub)) return found;
    return nullptr;
}

// Pixels of a region (in points) of a picture drawn at twice the size, counted.
long count(const Render::Picture& p, const Rect& r, bool (*match)(uint32_t rgba)) {
    long n = 0;
    for (int y = (int)(r.minY() * 2); y < (int)(r.maxY() * 2); ++y)
        for (int x = (int)(r.minX() * 2); x < (int)(r.maxX() * 2); ++x) n += match(p.pixel(x, y)) ? 1 : 0;
    return n;
}
int channel(uint32_t rgba, int shift) { return (int)((rgba >> shift) & 0xFF); }
// A neutral grey, as the stand-in's name is drawn (on a light box, or light on a dark one).
bool neutral(uint32_t px) { return std::abs(channel(px, 24) - channel(px, 16)) < 8 && std::abs(channel(px, 16) - channel(px, 8)) < 12; }

}  // namespace

// The choice: "hongbao.png" under its pale "20 元" is dark, and shows no name
// under them.
TEST(DemoPictures, TheRedPacketChoicesPictureIsDarkUnderItsPaleValueAndNamesNothing) {
    OpenedPage opened(screenNamed("RedPacketChoice"), 375);
    auto cell = firstIn<KT_RedMoneyCell>(opened.host.window());
    ASSERT_TRUE(cell) << opened.host.screen();
    const Rect box = cell->redMoneyImage->frame();
    const Render::Picture p = Render::view(cell);
    const uint32_t corner = p.pixel((int)(box.minX() * 2) + 4, (int)(box.minY() * 2) + 4);
    EXPECT_LT(channel(corner, 24), 140) << std::hex << corner << ": a dark box";
    // The name would be light neutral grey on it; the pale value is yellow.
    EXPECT_EQ(count(p, box.insetBy(2, 2), [](uint32_t px) { return neutral(px) && channel(px, 24) > 160; }), 0) << "no name";
}

// The list: "hongbao_bg.png" lies under the row's texts, and shows no name under
// "项目期限: 30-360天" (the texts are made clear here, so that only the box and
// what it draws of itself show between the packet and the state stamp).
TEST(DemoPictures, TheRedPacketRowsBackgroundNamesNothingUnderItsTexts) {
    OpenedPage opened(screenNamed("RedPackets"), 375);
    auto cell = firstIn<KT_HongbaoViewCell>(opened.host.window());
    ASSERT_TRUE(cell) << opened.host.screen();
    for (auto& v : cell->contentView()->subviews())
        if (auto label = std::dynamic_pointer_cast<Label>(v)) label->setTextColor(Color::clear());
    const Rect back = cell->bigIamge->frame();
    const Rect between(cell->hongbaoImage->frame().maxX() + 4, back.midY() - 8,
                       cell->rightImage->frame().minX() - cell->hongbaoImage->frame().maxX() - 8, 16);
    const Render::Picture p = Render::view(cell);
    EXPECT_EQ(count(p, between, [](uint32_t px) { return neutral(px) && channel(px, 24) < 200; }), 0) << "no name";
}
