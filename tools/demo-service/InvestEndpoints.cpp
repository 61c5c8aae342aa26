#include <algorithm>
#include <string>
#include <vector>

#include "DemoState.h"

void registerInvestDetailEndpoints(DemoRouter& router);  // InvestDetailEndpoints.cpp

namespace {

// The keys of a product that the list sends (the detail sends more).
const char* const kListKeys[] = {"id",        "name",          "type",         "baseApr",     "awardApr",
                                 "timeLimit", "lowestAccount", "schedule",     "account",     "accountYes",
                                 "balance",   "status",        "apr",          "award",       "businessCode",
                                 "businessType", "funds",      "overDate",     "pwdFlg",      "showBorrowStatus",
                                 "showBorrowType", "tenderSize", "tenderSubject", "validTime", "verifyTime"};

Value listEntry(const Value& product) {
    Value entry = Value::object();
    for (const char* key : kListKeys)
        if (product.has(key)) entry.set(key, product[key]);
    return entry;
}

bool isNewcomer(const Value& p) { return p["businessType"].stringValue() == "16" || p["type"].stringValue() == "16"; }

// The term filter: 0 (or nothing) all, then 0-30, 30-90, 90-180, 180-360 and over 360 days.
bool inTerm(const Value& p, const std::string& level) {
    long long days = p["timeLimit"].longLongValue();
    if (level == "1") return days <= 30;
    if (level == "2") return days > 30 && days <= 90;
    if (level == "3") return days > 90 && days <= 180;
    if (level == "4") return days > 180 && days <= 360;
    if (level == "5") return days > 360;
    return true;
}

long long positive(const std::string& text, long long fallback) {
    long long n = leadingInteger(text);
    return n > 0 ? n : fallback;
}

// The home page's banners: pictures under /mobile with the addresses they open.
Value banners() {
    auto banner = [](const char* image, const char* target) {
        return Value::object({{"imageUrl", image}, {"typeTarget", target}});
    };
    return Value::array({
        banner("/upload/banner/newcomer.png", "/mobile/activity/detail?id=1"),
        banner("/upload/banner/invite.png", "/mobile/activity/detail?id=2"),
        banner("/upload/banner/safety.png", "/mobile/article/content/12.htm"),
    });
}

}  // namespace

void registerInvestEndpoints(DemoRouter& router) {
    // The product list: businessType ("" all, "16" newcomer projects), limitLevel
    // (term band), desc ("" as listed, "1" oldest first, "0" newest first), paged
    // by pager.pageNumber / pager.pageSize.
    router.get("/borrow", [](const DemoRequest& req, const DemoState& state) {
        std::string type = req.param("businessType");
        std::string level = req.param("limitLevel");
        std::string desc = req.param("desc");
        long long page = positive(req.param("pager.pageNumber"), 1);
        long long size = std::min(positive(req.param("pager.pageSize"), 10), 100LL);

        std::vector<const Value*> matches;
        for (const auto& p : state.products) {
            if (type == "16" && !isNewcomer(p)) continue;
            if (!type.empty() && type != "16" && p["businessType"].stringValue() != type) continue;
            if (!inTerm(p, level)) continue;
            matches.push_back(&p);
        }
        if (desc == "1" || desc == "0") {
            bool newestFirst = desc == "0";
            std::stable_sort(matches.begin(), matches.end(), [newestFirst](const Value* a, const Value* b) {
                double ta = (*a)["verifyTime"].doubleValue(), tb = (*b)["verifyTime"].doubleValue();
                return newestFirst ? ta > tb : ta < tb;
            });
        }
        Value list = Value::array();
        long long from = (page - 1) * size;
        for (long long i = from; i < from + size && i < (long long)matches.size(); ++i) list.append(listEntry(*matches[i]));
        return DemoResponse::ok(Value::object({{"borrowItemList", list}}));
    });

    // The home page: banners and the featured project (the first one still open).
    router.get("/index", [](const DemoRequest&, const DemoState& state) {
        Value featured = Value::object();
        for (const auto& p : state.products)
            if (p["showBorrowStatus"].stringValue() == "募集中") {
                featured = listEntry(p);
                break;
            }
        return DemoResponse::ok(Value::object({{"indexBorrow", featured}, {"indexImageItemList", banners()}}));
    });

    // The home page's pop-up notice, the same picture for everyone: a fresh
    // start shows it over the tabs until it is closed or tapped.
    router.get("/scrollpic", [](const DemoRequest&, const DemoState&) {
        return DemoResponse::ok(Value::object({{"imageUrl", "/upload/notice/newyear.png"},
                                               {"typeTarget", "/mobile/activity/detail?id=3"}}));
    });
    registerInvestDetailEndpoints(router);
    registerOlderInvestEndpoints(router);
}
