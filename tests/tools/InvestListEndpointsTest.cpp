// The demo service's product list and home endpoints, called through the router
// as the service calls them.
#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <map>
#include <set>
#include <string>

#include "DemoState.h"

namespace {

struct InvestDemo {
    InvestDemo() {
        state.dataDir = LC_DEMO_DATA_DIR;
        state.seed();
        registerInvestEndpoints(router);
    }
    // Every request goes out with the token "(null)", which overwrites any token the caller
    // passed, so each call is made without a session. A path with no GET handler records a failure
    // and returns an empty Value; otherwise the handler's response body is parsed as the answer.
    Value get(const std::string& path, std::map<std::string, std::string> query = {}) {
        DemoRequest req;
        req.method = "GET";
        req.path = path;
        req.query = std::move(query);
        req.query["token"] = "(null)";
        const DemoHandler* handler = router.find("GET", path);
        EXPECT_TRUE(handler) << path;
        if (!handler) return Value();
        return Value::parse((*handler)(req, state).body);
    }
    // Asks for one page of the product list with the page size fixed at ten and no orderBy. Page
    // numbers start at 1.
    Value list(const std::string& type, const std::string& level, const std::string& desc, int page) {
        return get("/borrow", {{"businessType", type},
                               {"limitLevel", level},
                               {"pager.pageNumber", std::to_string(page)},
                               {"pager.pageSize", "10"},
                               {"orderBy", ""},
                               {"desc", desc}});
    }
    DemoState state;
    DemoRouter router;
};

}  // namespace

// Walks pages 1 to 10 and stops at the first short page. With 21 products, pages 1 and 2 hold ten
// each and page 3 holds one, so the total is 21.
TEST(DemoInvestList, PagesOfTenOverEveryProduct) {
    InvestDemo d;
    ASSERT_GE(d.state.products.size(), 21u);
    std::set<std::string> ids;
    size_t total = 0;
    for (int page = 1; page <= 10; ++page) {
        Value answer = d.list("", "", "", page);
        EXPECT_EQ(answer["rcd"].stringValue(), "R0001");
        const Value& items = answer["borrowItemList"];
        for (const auto& item : items.elements()) {
            ids.insert(item["id"].stringValue());
            EXPECT_TRUE(item.has("schedule"));
            EXPECT_FALSE(item.has("content"));  // the detail's, not the list's
        }
        total += items.size();
        // If the product count is a multiple of ten, the page after the last full one is empty;
        // its size 0 is below 10, so the loop still ends.
        if (items.size() < 10) break;
    }
    EXPECT_EQ(total, d.state.products.size());
    // The ids are kept in a set, so it is only as large as the total when no product appears on
    // two pages.
    EXPECT_EQ(ids.size(), total);
    // A page far past the end returns an empty list rather than an error.
    EXPECT_TRUE(d.list("", "", "", 99)["borrowItemList"].empty());
}

TEST(DemoInvestList, FiltersByTypeTermAndOrder) {
    InvestDemo d;
    struct Case {
        const char *type, *level;
        long long minDays, maxDays;
    };
    // Each limitLevel bounds timeLimit to a range of days. Level "0" and type "16" set no day
    // bound, with 1 << 30 standing as the open upper end.
    const Case cases[] = {{"", "0", 0, 1 << 30}, {"", "1", 0, 30},    {"", "2", 31, 90},     {"", "3", 91, 180},
                          {"", "4", 181, 360},   {"", "5", 361, 1 << 30}, {"16", "", 0, 1 << 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.level);
        Value items = d.list(c.type, c.level, "", 1)["borrowItemList"];
        EXPECT_FALSE(items.empty());
        for (const auto& item : items.elements()) {
            EXPECT_GE(item["timeLimit"].longLongValue(), c.minDays);
            EXPECT_LE(item["timeLimit"].longLongValue(), c.maxDays);
            if (std::string(c.type) == "16") {
                EXPECT_EQ(item["businessType"].stringValue(), "16");
            }
        }
    }
    // The order is checked only on the first two items: desc "1" gives ascending verifyTime and
    // "0" gives descending.
    for (const char* desc : {"1", "0"}) {
        Value items = d.list("", "", desc, 1)["borrowItemList"];
        ASSERT_GE(items.size(), 2u);
        double first = items[0]["verifyTime"].doubleValue(), second = items[1]["verifyTime"].doubleValue();
        if (std::string(desc) == "1") EXPECT_LT(first, second);
        else EXPECT_GT(first, second);
    }
}

TEST(DemoInvestList, HomeIndexAndNotice) {
    InvestDemo d;
    Value index = d.get("/index", {{"way", "1"}});
    EXPECT_FALSE(index["indexBorrow"]["id"].isNil());
    EXPECT_EQ(index["indexBorrow"]["showBorrowStatus"].stringValue(), "募集中");
    ASSERT_GE(index["indexImageItemList"].size(), 2u);
    for (const auto& banner : index["indexImageItemList"].elements()) {
        EXPECT_EQ(banner["imageUrl"].stringValue().substr(0, 1), "/");  // appended to the picture base as it is
        EXPECT_FALSE(banner["typeTarget"].stringValue().empty());
    }
    // The notice is read from "/scrollpic" with way 4, and its target must name an activity.
    Value notice = d.get("/scrollpic", {{"way", "4"}});
    EXPECT_EQ(notice["rcd"].stringValue(), "R0001");
    EXPECT_FALSE(notice["imageUrl"].stringValue().empty());
    EXPECT_NE(notice["typeTarget"].stringValue().find("activity"), std::string::npos);
}
