// The home page's project card and the product list's rows as a member sees
// them, at the widest values the service sends (an amount open of eight integer
// digits, extra rates of 10.00 and 12.50, a newcomer's fire, rings at 76 and
// 100 percent): every figure whole and every text readable at each width.
#include <gtest/gtest.h>

#include <string>

#include "CutFigures.h"
#include "ReadableTexts.h"
#include "TestHost.h"
#include "foundation/Value.h"

namespace {

// Builds one list record with the widest shared values: base rate 12.50, term 360, lowest amount
// 10000 and amount 99990000.00. Only the id, name, type, award and schedule vary.
Value row(long id, const std::string& name, const std::string& type, const std::string& award, double schedule) {
    return Value::object({{"id", id},
                          {"name", name},
                          {"type", type},
                          {"baseApr", "12.50"},
                          {"awardApr", award},
                          {"timeLimit", 360},
                          {"lowestAccount", "10000"},
                          {"schedule", schedule},
                          {"account", "99990000.00"}});
}

// Stubs each request the test host is given for the home page and the product list. The featured
// record sends timeLimit and schedule as texts, while the list rows send them as numbers.
void serve(FakeService& service, const std::string& featuredAward) {
    service.stub("GET", "/rest/userCenter", R"({"rcd":"U0000","rmg":"登录已失效"})");
    service.stub("GET", "/rest/scrollpic", R"({"rcd":"E0001","rmg":"暂无"})");
    service.stub("POST", "/rest/firstStarting", okJson());
    Value featured = Value::object({{"id", 1001}, {"name", "新手专享标 第1期"}, {"baseApr", "12.50"}, {"awardApr", featuredAward},
                                    {"timeLimit", "360"}, {"account", "99990000.00"}, {"schedule", "0"}, {"lowestAccount", "10000"}});
    service.stub("GET", "/rest/index", Value::object({{"rcd", "R0001"}, {"indexImageItemList", Value::array()}, {"indexBorrow", featured}}).toJson());
    // Three rows: a type 16 row at 76 percent with a 10.00 award, a full row with 12.50, and a row
    // at 8 percent.
    Value list = Value::array({row(1001, "新手专享标 第1期", "16", "10.00", 76), row(1002, "个人消费贷 NO.2026022", "2", "12.50", 100),
                               row(1003, "企业周转贷 NO.2026027", "2", "10.00", 8)});
    service.stub("GET", "/rest/borrow", Value::object({{"rcd", "R0001"}, {"rmg", "成功"}, {"borrowItemList", list}}).toJson());
}

}  // namespace

class ProjectCardsPicture : public ::testing::TestWithParam<std::tuple<double, const char*>> {};

TEST_P(ProjectCardsPicture, ShowEveryFigureWholeAndEveryTextReadable) {
    const auto& [width, award] = GetParam();
    TestHost::Options o;
    o.width = width;
    o.launch = false;
    // The host is built without launching, so the stubs are in place before the first request.
    TestHost host(o);
    serve(host.service(), award);
    host.launch();
    host.advance(6);
    const std::string at = " at " + std::to_string((int)width);
    // Stops early if the amount never reached the screen, because an empty screen would have no
    // cut figures or faulty texts to find.
    ASSERT_NE(host.screen().find("99990000.00"), std::string::npos) << host.screen();
    auto cut = figures::cut(host.window());
    auto faults = readable::faults(host.window());
    EXPECT_TRUE(cut.empty()) << figures::report(cut, "home" + at) << host.screen();
    EXPECT_TRUE(faults.empty()) << readable::report(faults, "home" + at) << host.screen();

    // The same checks repeat on the product list after switching tabs and letting the host run.
    host.tab("产品列表");
    host.advance(6);
    ASSERT_NE(host.screen().find("个人消费贷 NO.2026022"), std::string::npos) << host.screen();
    cut = figures::cut(host.window());
    faults = readable::faults(host.window());
    EXPECT_TRUE(cut.empty()) << figures::report(cut, "products" + at) << host.screen();
    EXPECT_TRUE(faults.empty()) << readable::report(faults, "products" + at) << host.screen();
}

// Six runs: three widths times the two featured awards.
INSTANTIATE_TEST_SUITE_P(Widths, ProjectCardsPicture,
                         ::testing::Combine(::testing::Values(320.0, 375.0, 414.0), ::testing::Values("10.00", "12.50")),
                         [](const auto& info) {
                             // Names each run by its width and award. For example, 375 with
                             // "12.50" becomes 375_award12, and an award starting with "10" gives
                             // award10.
                             return std::to_string((int)std::get<0>(info.param)) + "_" + (std::get<1>(info.param)[0] == '1' && std::get<1>(info.param)[1] == '0' ? "award10" : "award12");
                         });
