#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "DemoState.h"

namespace {

// Keys whose values are money: the service sends them as texts with two decimals.
const std::set<std::string>& moneyKeys() {
    static const std::set<std::string> keys = {
        "money", "ableMoney", "tenderAccount", "borrowAccount", "interest", "reward", "fee", "total",
        "unableMoney", "investorCollectionCapital", "investorCollectionInterest", "waitTotal", "waitInterest",
        "uadSumMoney"};
    return keys;
}

// A record as the service sends it: money as texts of its cents (a figure given
// as a number in the sample data too).
Value asSent(const Value& record) {
    Value out = record;
    for (const auto& [key, value] : record.members()) {
        DemoMoney::Cents cents = 0;
        if (value.isNumber() && moneyKeys().count(key) && DemoMoney::figure(value, cents) == DemoMoney::Read::Amount)
            out.set(key, DemoMoney::text(cents));
    }
    return out;
}

// The money of the settled records of a list ("status" 1).
DemoMoney::Sum settled(const std::vector<Value>& records) {
    DemoMoney::Sum sum;
    for (const auto& r : records)
        if (r["status"].intValue() == 1) sum += DemoMoney::of(r["money"]);
    return sum;
}

long long positive(const std::string& text, long long fallback) {
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, 10);
    return (end && end != text.c_str() && n > 0) ? n : fallback;
}

// One page of a list, newest first (records are appended as they happen).
Value page(const std::vector<Value>& records, long long pageNumber, long long pageSize) {
    pageSize = std::min<long long>(pageSize, 1000);
    Value list = Value::array();
    const long long count = static_cast<long long>(records.size());
    const long long first = (pageNumber - 1) * pageSize;
    for (long long i = first; i < first + pageSize && i < count; ++i) list.append(asSent(records[count - 1 - i]));
    return list;
}

// The page number and size of a request: "pager.pageNumber"/"pager.pageSize" or
// "pageNumber"/"pageSize", as each endpoint names them.
long long pageNumberOf(const DemoRequest& req) {
    return positive(req.has("pager.pageNumber") ? req.param("pager.pageNumber") : req.param("pageNumber"), 1);
}
long long pageSizeOf(const DemoRequest& req, long long fallback) {
    return positive(req.has("pager.pageSize") ? req.param("pager.pageSize") : req.param("pageSize"), fallback);
}

}  // namespace

void registerWalletEndpoints(DemoRouter& router) {
    // The movements of the user's funds.
    router.get("/accountDetailList", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        return DemoResponse::ok(Value::object({{"userAccDetailList", page(user->funds, pageNumberOf(req), pageSizeOf(req, 10))}}));
    });

    // Top-ups ("type=1").
    router.get("/rechargeList", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        const DemoMoney::Sum sum = settled(user->recharges);
        if (sum.past()) return DemoResponse::pastRange();
        return DemoResponse::ok(Value::object({{"rechargeMoneySum", DemoMoney::text(sum.cents())},
                                               {"userRechargesList", page(user->recharges, pageNumberOf(req), pageSizeOf(req, 10))}}));
    });

    // Withdrawals.
    router.get("/cashList", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        const DemoMoney::Sum sum = settled(user->cashes);
        if (sum.past()) return DemoResponse::pastRange();
        return DemoResponse::ok(Value::object({{"cashMoneySum", DemoMoney::text(sum.cents())},
                                               {"userCashList", page(user->cashes, pageNumberOf(req), pageSizeOf(req, 10))}}));
    });

    // Repayments received: "status" 0 still to come, 1 received (any other: all).
    // The next to come first, then the last received first.
    router.get("/hkmx", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        std::vector<Value> chosen;
        const std::string status = req.param("status");
        for (const auto& r : user->repayments) {
            const bool received = r["repaymentStatus"].intValue() != 0;
            if (status == "0" && received) continue;
            if (status == "1" && !received) continue;
            // What the older repayment list shows besides: the principal, the fee
            // (none is taken here) and the state as a text.
            Value shown = r;
            shown.set("waitAccount", DemoMoney::text(DemoMoney::of(r["waitTotal"]) - DemoMoney::of(r["waitInterest"])));
            shown.set("serviceCharge", DemoMoney::text(0));
            shown.set("repaymentStatusShow", received ? "已收" : "待收");
            chosen.push_back(std::move(shown));
        }
        // page() hands out the last first: ordered so that it comes out as said above.
        std::stable_sort(chosen.begin(), chosen.end(), [](const Value& a, const Value& b) {
            const bool aToCome = a["repaymentStatus"].intValue() == 0, bToCome = b["repaymentStatus"].intValue() == 0;
            if (aToCome != bToCome) return bToCome;
            const double ta = a["repaymentDate"].doubleValue(), tb = b["repaymentDate"].doubleValue();
            return aToCome ? ta > tb : ta < tb;
        });
        return DemoResponse::ok(Value::object({{"userRepaymentList", page(chosen, pageNumberOf(req), pageSizeOf(req, 400))}}));
    });

    // The avatar upload: one multipart part "imgFile" with a JPEG; the token in the query.
    // The picture is kept with the user and its address (under the picture base) answered.
    router.post("/upHeadImg", [](const DemoRequest& req, DemoState& state) {
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        const DemoRequest::Part* picture = nullptr;
        for (const auto& p : req.parts)
            if (p.name == "imgFile" && !p.data.empty()) picture = &p;
        if (!picture) return DemoResponse::refuse("M0001", "请选择图片");
        const bool jpeg = picture->data.size() > 3 && (unsigned char)picture->data[0] == 0xFF && (unsigned char)picture->data[1] == 0xD8;
        if (!jpeg) return DemoResponse::refuse("M0002", "图片格式不正确");
        const long long count = user->extra["avatarUploads"].longLongValue() + 1;
        user->extra.set("avatarUploads", count);
        user->extra.set("avatarBytes", static_cast<long long>(picture->data.size()));
        user->avatar = "/upload/avatar/" + user->userId + "-" + std::to_string(count) + ".jpg";
        state.changed();
        return DemoResponse::ok(Value::object({{"url", user->avatar}}));
    });

    // The user's own investments.
    router.get("/tzjl", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        return DemoResponse::ok(Value::object({{"userTenderList", page(user->investments, pageNumberOf(req), pageSizeOf(req, 10))}}));
    });
    registerWalletPayEndpoints(router);
    registerOlderWalletEndpoints(router);
}
