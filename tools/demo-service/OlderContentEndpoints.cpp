// The endpoints of the older red-packet pages: the red-packet centre's totals
// ("/hongbaoTo") and the red-packet ledger ("/hongbaoList"), and what the older
// forms of "/hbList", "/awardCash" and "/friendsList" read beyond the live
// forms. Those three keep their live handlers (ContentEndpoints.cpp); the
// handlers here wrap them and add to their answers, so both forms stay served.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "DemoState.h"

namespace {

constexpr double kDayMillis = 86400000.0;

long pageParam(const DemoRequest& req, const std::string& name, long fallback) {
    std::string v = req.has(name) ? req.param(name) : req.param("pager." + name);
    long n = v.empty() ? fallback : std::atol(v.c_str());
    return n > 0 ? n : fallback;
}

Value page(const std::vector<Value>& all, long number, long size) {
    Value out = Value::array();
    size_t from = (size_t)(number - 1) * (size_t)size;
    for (size_t i = from; i < all.size() && i < from + (size_t)size; ++i) out.append(all[i]);
    return out;
}

// Newest first unless the request asks for "ASC".
void sortByTime(std::vector<Value>& items, const std::string& key, const DemoRequest& req) {
    const bool ascending = req.param("orderSort") == "ASC";
    std::stable_sort(items.begin(), items.end(), [&](const Value& a, const Value& b) {
        return ascending ? a[key].doubleValue() < b[key].doubleValue() : a[key].doubleValue() > b[key].doubleValue();
    });
}

std::string invitationLink(const DemoRequest& req, const DemoUser& user) {
    return "http://" + (req.host.empty() ? std::string("127.0.0.1") : req.host) + "/mobile/register?tgNo=" + user.inviteCode;
}

// The older pages ask with "pager.pageNumber" (and no page size).
bool olderForm(const DemoRequest& req) { return req.has("pager.pageNumber"); }

// A handler's JSON answer, changed by `edit` (answers that are not JSON pass unchanged).
template <typename Edit>
DemoResponse editAnswer(DemoResponse response, Edit edit) {
    bool ok = false;
    Value answer = Value::parse(response.body, &ok);
    if (!ok || !answer.isObject()) return response;
    edit(answer);
    DemoResponse out = DemoResponse::json(answer);
    out.status = response.status;
    out.contentType = response.contentType;
    return out;
}

// The ledger: a red packet's grant, and its use for one that was used.
std::vector<Value> ledger(const DemoUser& user) {
    std::vector<Value> entries;
    for (const auto& h : user.hongbao) {
        const double end = h["endTime"].doubleValue();
        const double granted = h.has("createDate") ? h["createDate"].doubleValue() : end - 90 * kDayMillis;
        entries.push_back(Value::object({{"ableAwardMoney", h["money"]},
                                         {"createDate", granted},
                                         {"money", h["money"]},
                                         {"signFlg", 1},
                                         {"type", "1"},
                                         {"typeShow", h["sourceString"].isString() ? h["sourceString"] : Value("红包发放")},
                                         {"hbNo", h["hbNo"]}}));
        // Used when an investment spent it (the sample's own: some days after the grant).
        const double used = h.has("useDate") ? h["useDate"].doubleValue() : std::min(granted + 30 * kDayMillis, end);
        if (h["status"].intValue() == 1)
            entries.push_back(Value::object({{"ableAwardMoney", "0.00"},
                                             {"createDate", used},
                                             {"money", h["money"]},
                                             {"signFlg", 0},
                                             {"type", "2"},
                                             {"typeShow", "投资使用"},
                                             {"hbNo", h["hbNo"]}}));
    }
    return entries;
}

}  // namespace

void registerOlderContentEndpoints(DemoRouter& router) {
    // The red-packet centre: totals, the number of invited friends and the invitation link.
    router.get("/hongbaoTo", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        DemoMoney::Sum held, received, used;
        for (const auto& h : user->hongbao) {
            const DemoMoney::Cents money = DemoMoney::of(h["money"]);
            const int status = DemoState::hongbaoStatus(h, state.now());
            received += money;
            if (status == 0) held += money;
            if (status == 1) used += money;
        }
        if (received.past() || held.past() || used.past()) return DemoResponse::pastRange();
        return DemoResponse::ok(Value::object({{"hbMoney", DemoMoney::text(held.cents())},
                                               {"sumGetHbMoney", DemoMoney::text(received.cents())},
                                               {"sumUseHbMoney", DemoMoney::text(used.cents())},
                                               {"friendsCount", (long)user->friends.size()},
                                               {"tgNo", invitationLink(req, *user)}}));
    });

    // The red-packet ledger, newest first, ten a page unless asked otherwise.
    router.get("/hongbaoList", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        std::vector<Value> entries = ledger(*user);
        sortByTime(entries, "createDate", req);
        return DemoResponse::ok(Value::object(
            {{"userHongbaoList", page(entries, pageParam(req, "pageNumber", 1), pageParam(req, "pageSize", 10))},
             {"totalCount", (long)entries.size()}}));
    });

    // Red packets: the older list also shows the days left before each expires.
    if (const DemoReader* found = router.findReader("GET", "/hbList")) {
        DemoReader live = *found;
        router.get("/hbList", [live](const DemoRequest& req, const DemoState& state) {
            const double now = state.now();
            return editAnswer(live(req, state), [now](Value& answer) {
                Value items = Value::array();
                for (Value item : answer["userHongbaoItem"].elements()) {
                    if (!item.has("overDays") && item.isObject()) {
                        const double left = std::ceil((item["endTime"].doubleValue() - now) / kDayMillis);
                        item.set("overDays", (long)std::max(0.0, left));
                    }
                    items.append(item);
                }
                if (answer.has("userHongbaoItem")) answer.set("userHongbaoItem", items);
            });
        });
    }

    // Cash awards: the older page asks for them in the order it names.
    if (const DemoReader* found = router.findReader("GET", "/awardCash")) {
        DemoReader live = *found;
        router.get("/awardCash", [live](const DemoRequest& req, const DemoState& state) {
            DemoResponse response = live(req, state);
            const DemoUser* user = state.userByToken(req.token());
            if (!olderForm(req) || !user) return response;
            std::vector<Value> awards = user->awards;
            sortByTime(awards, req.param("orderBy").empty() ? "createDate" : req.param("orderBy"), req);
            Value list = page(awards, pageParam(req, "pageNumber", 1), pageParam(req, "pageSize", 10));
            return editAnswer(response, [&list](Value& answer) { answer.set("cashList", list); });
        });
    }

    // Invited friends: the older list also shows what each friend invested and brought.
    if (const DemoReader* found = router.findReader("GET", "/friendsList")) {
        DemoReader live = *found;
        router.get("/friendsList", [live](const DemoRequest& req, const DemoState& state) {
            DemoResponse response = live(req, state);
            if (!olderForm(req)) return response;
            return editAnswer(response, [](Value& answer) {
                Value friends = Value::array();
                for (Value f : answer["friendList"].elements()) {
                    if (!f.isObject()) continue;
                    const Value award = f["uadSumMoney"];
                    f.set("friendName", f["username"]);
                    // The award is half a percent of what the friend invested (one
                    // past the range of the demo's money is not told).
                    const DemoMoney::Cents cents = DemoMoney::of(award);
                    if (!award.isNil() && cents >= -DemoMoney::kMaxCents / 200 && cents <= DemoMoney::kMaxCents / 200)
                        f.set("bdSumMoney", DemoMoney::text(cents * 200));
                    f.set("awardMoneyTz", award.isNil() ? Value("0.00") : award);
                    f.set("awardMoneyTj", "0.00");
                    friends.append(f);
                }
                answer.set("friendList", friends);
            });
        });
    }
}
