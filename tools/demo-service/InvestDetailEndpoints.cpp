// A project's detail, its investors and repayment plan, investing in it (with
// red packets), and the automatic-investment settings.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "DemoState.h"
#include "foundation/Text.h"

namespace {

const double kDayMillis = 24.0 * 3600 * 1000;
const char* const kOpen = "募集中";

// Where a project keeps its investors in the demo's state (never sent as such).
const char* const kTendersKey = "_tenders";

std::string maskedPhone(const std::string& phone) {
    if (phone.size() < 7) return phone;
    return phone.substr(0, 3) + "****" + phone.substr(phone.size() - 4);
}

using DemoMoney::Cents;

// The project's investors: made up from its figures the first time (whole
// hundreds, the last one taking what is left, so they add up to the amount
// raised), then kept with the project; investments made here are appended.
Value tendersOf(DemoState& state, Value& product) {
    if (product[kTendersKey].isArray()) return product[kTendersKey];
    Value made = Value::array();
    // As many as the project counts, within what a made-up list needs (a count of
    // the state's is no reason to make millions of records).
    const long long count = std::clamp(product["tenderSize"].longLongValue(), 0LL, 10000LL);
    const Cents raised = DemoMoney::of(product["accountYes"]);
    // Spread over the time from the publication to now (or to the end of raising), in whole minutes.
    const double now = state.now();
    const double start = product["verifyTime"].doubleValue() > 0 ? std::min(product["verifyTime"].doubleValue(), now) : now;
    const double end = product["overDate"].doubleValue() > start ? std::min(product["overDate"].doubleValue(), now) : now;
    const double step = std::floor((end - start) / static_cast<double>(count + 1) / 60000) * 60000;
    // Whole hundreds of yuan each, the last one what is left.
    const Cents each = count > 0 ? raised / count / 10000 * 10000 : 0;
    Cents left = raised;
    for (long long i = 0; i < count; ++i) {
        Cents share = (i + 1 == count) ? left : each;
        if (share < 0) share = 0;
        left -= share;
        char phone[16];
        std::snprintf(phone, sizeof phone, "139%08lld", 10000000 + (i * 7919) % 90000000);
        made.append(Value::object({
            {"username", maskedPhone(phone)},
            {"createDate", static_cast<long long>(start + static_cast<double>(i + 1) * step)},
            {"money", DemoMoney::text(share)},
            {"account", DemoMoney::text(share)},
            {"status", 1},
            {"autoTenderStatus", i % 3 == 0 ? 1 : 0},
        }));
    }
    product.set(kTendersKey, made);
    state.changed();  // kept with the project: the same investors after a restart
    return made;
}

// The red packets a user may spend now on `product`: the unused ones still valid
// whose term range holds the project's term, with the days of validity left and an
// id (the number when the record has no id).
Value offeredHongbao(const DemoState& state, const DemoUser& user, const Value& product) {
    Value list = Value::array();
    const double now = state.now();
    const long long term = product["timeLimit"].longLongValue();
    for (const auto& h : user.hongbao) {
        if (DemoState::hongbaoStatus(h, now) != 0 || !DemoState::hongbaoFitsTerm(h, term)) continue;
        const double end = h["endTime"].doubleValue();
        Value offered = h;
        if (!h.has("id")) offered.set("id", h["hbNo"].stringValue());
        offered.set("overDays", end > now ? static_cast<long long>((end - now) / kDayMillis) : 0);
        offered.set("userId", user.userId);
        list.append(offered);
    }
    return list;
}

Value* hongbaoById(DemoUser& user, const std::string& id) {
    for (auto& h : user.hongbao) {
        std::string own = h.has("id") ? h["id"].stringValue() : h["hbNo"].stringValue();
        if (!id.empty() && own == id) return &h;
    }
    return nullptr;
}

// The paging values of the investor list, which come after the id joined by "&"
// (the app's own form) or, from other clients, as an ordinary query.
void splitTenderTail(const DemoRequest& req, std::string& id, long long& page, long long& size) {
    std::vector<std::string> pieces = text::split(req.tail("/borrowTenderList/"), "&");
    id = pieces.empty() ? "" : pieces[0];
    page = 0;
    size = 0;
    for (size_t i = 1; i < pieces.size(); ++i) {
        auto eq = pieces[i].find('=');
        if (eq == std::string::npos) continue;
        std::string key = pieces[i].substr(0, eq), value = pieces[i].substr(eq + 1);
        if (key == "pageNumber") page = leadingInteger(value);
        if (key == "pageSize") size = leadingInteger(value);
    }
    if (page <= 0) page = leadingInteger(req.param("pageNumber"));
    if (size <= 0) size = leadingInteger(req.param("pageSize"));
    if (page <= 0) page = 1;
    if (size <= 0 || size > 100) size = 10;
}

// The instalments of the whole project, as its information page shows them;
// false when its plan cannot be held (DemoState::planOf).
bool repaymentPlan(const Value& product, Value& list, Cents& totalCapital, Cents& totalInterest) {
    std::vector<DemoState::Instalment> plan;
    if (!DemoState::planOf(product, DemoMoney::of(product["account"]), plan)) return false;
    list = Value::array();
    DemoMoney::Sum capital, interest, all;
    for (const auto& i : plan) {
        capital += i.capital;
        interest += i.interest;
        list.append(Value::object({
            {"orderNum", i.number},
            {"repaymentDateInt", i.day},
            {"account", DemoMoney::text(i.capital + i.interest)},
            {"capital", DemoMoney::text(i.capital)},
            {"interest", DemoMoney::text(i.interest)},
        }));
    }
    all += capital.cents();
    all += interest.cents();
    totalCapital = capital.cents();
    totalInterest = interest.cents();
    return !capital.past() && !interest.past() && !all.past();
}

const char* const kAutoKeys[] = {"autoTenderRule",       "autoTenderMoneyLeave",  "autoTenderRateBegin",
                                 "autoTenderRateEnd",    "autoTenderRewardBegin", "autoTenderRewardEnd",
                                 "autoTenderLimitBegin", "autoTenderLimitEnd",    "tenderAutoWayOne",
                                 "tenderAutoWayTwo",     "tenderAutoWayThree",    "autoTenderBorrowType"};

}  // namespace

void registerInvestDetailEndpoints(DemoRouter& router) {
    // A project's detail; with a session also the user's balance and red packets.
    router.getPrefix("/borrow/", [](const DemoRequest& req, const DemoState& state) {
        const Value* product = state.product(req.tail("/borrow/"));
        if (!product) return DemoResponse::refuse("M0002", "项目不存在");
        Value answer = *product;
        answer.remove(kTendersKey);
        // Material paths are relative to the picture base, which has no trailing "/".
        Value images = Value::array();
        for (const auto& image : (*product)["borImage"].elements()) {
            Value copy = image;
            std::string url = image["url"].stringValue();
            if (!url.empty() && url[0] != '/') copy.set("url", "/" + url);
            images.append(copy);
        }
        answer.set("borImage", images);
        answer.set("currentDate", static_cast<long long>(state.now()));
        const DemoUser* user = state.userByToken(req.token());
        answer.set("userFlg", user ? 1 : 0);
        if (user) {
            answer.set("userAbleMoney", DemoMoney::text(user->balance));
            answer.set("userHongbaoItem", offeredHongbao(state, *user, *product));
        }
        return DemoResponse::ok(answer);
    });

    // Who invested in a project, ten a page, newest last.
    router.getPrefix("/borrowTenderList/", [](const DemoRequest& req, DemoState& state) {
        std::string id;
        long long page = 1, size = 10;
        splitTenderTail(req, id, page, size);
        Value* product = state.product(id);
        if (!product) return DemoResponse::refuse("M0002", "项目不存在");
        const Value tenders = tendersOf(state, *product);
        Value list = Value::array();
        const long long first = (page - 1) * size;
        for (long long i = first; i < first + size && i < (long long)tenders.size(); ++i) list.append(tenders[(size_t)i]);
        return DemoResponse::ok(Value::object({{"apr", (*product)["apr"]}, {"borrowTenderItemList", list}}));
    });

    // The project's description and its repayment plan.
    router.getPrefix("/repaymentInfo/", [](const DemoRequest& req, const DemoState& state) {
        const Value* product = state.product(req.tail("/repaymentInfo/"));
        if (!product) return DemoResponse::refuse("M0002", "项目不存在");
        Cents capital = 0, interest = 0;
        Value plan;
        if (!repaymentPlan(*product, plan, capital, interest)) return DemoResponse::pastRange();
        return DemoResponse::ok(Value::object({
            {"debtMess", "借款人张**,男,38岁,经营个体商户十年,征信良好。"},
            {"content", (*product)["content"]},
            {"useReason", "补充经营流动资金"},
            {"paymentSource", "经营收入"},
            {"account", DemoMoney::text(capital + interest)},
            {"capital", DemoMoney::text(capital)},
            {"interest", DemoMoney::text(interest)},
            {"repaymentDetailList", plan},
        }));
    });

    // Investing: the amount, the transaction password, the red packets spent.
    router.postPrefix("/investDo/", [](const DemoRequest& req, DemoState& state) {
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        Value* product = state.product(req.tail("/investDo/"));
        if (!product) return DemoResponse::refuse("M0002", "项目不存在");
        if ((*product)["showBorrowStatus"].stringValue() != kOpen) return DemoResponse::refuse("M0003", "该项目已不可投资");
        if (auto refusal = state.checkPayPassword(*user, req.param("safepwd"), {})) return *refusal;
        Cents amount = 0;
        if (!DemoMoney::amount(req.param("tenderMoney"), amount) || amount <= 0)
            return DemoResponse::refuse("M0006", "请输入正确的投资金额");
        if (amount < DemoMoney::of((*product)["lowestAccount"])) return DemoResponse::refuse("M0007", "投资金额不能低于起投金额");
        const Cents open = DemoMoney::of((*product)["balance"]);
        if (amount > open) return DemoResponse::refuse("M0008", "投资金额不能大于剩余可投金额");

        std::vector<Value*> spent;
        std::set<std::string> seen;
        DemoMoney::Sum redMoney;
        const long long term = (*product)["timeLimit"].longLongValue();
        for (const auto& id : text::split(req.param("hongbaoArray"), ",")) {
            if (id.empty()) continue;
            Value* h = hongbaoById(*user, id);
            // Unknown, spent, expired, given twice, or not for a project of this term.
            if (!h || DemoState::hongbaoStatus(*h, state.now()) != 0 || !DemoState::hongbaoFitsTerm(*h, term) ||
                !seen.insert(id).second)
                return DemoResponse::refuse("M0009", "红包不可用");
            spent.push_back(h);
            redMoney += DemoMoney::of((*h)["money"]);
        }
        // The packets may pay "awardScale" per cent of the amount, to the cent below;
        // compared in double precision, where a scale of any size stays a number.
        const double limit = std::floor(static_cast<double>(amount) * (*product)["awardScale"].doubleValue() / 100 + 1e-6);
        if (redMoney.past() || redMoney.cents() > amount || !(static_cast<double>(redMoney.cents()) <= limit))
            return DemoResponse::refuse("M0010", "已超出红包使用限额");
        // Red packets count as cash: the balance pays the rest.
        const Cents pay = amount - redMoney.cents();
        if (pay > user->balance) return DemoResponse::refuse("M0011", "您账户余额不足,请充值.");

        // What the investment adds, held within the range of the demo's money or
        // refused: the instalments to come (principal and interest), the sum of the
        // member's investments, the project's amount raised.
        std::vector<DemoState::Instalment> plan;
        if (!DemoState::planOf(*product, amount, plan)) return DemoResponse::refuse("M0014", "该项目收益超出范围,暂不可投资");
        DemoMoney::Sum interestSum, tendered;
        for (const auto& i : plan) interestSum += i.interest;
        for (const auto& r : user->investments) tendered += DemoMoney::of(r["tenderAccount"]);
        tendered += amount;
        const Cents interest = interestSum.cents();
        Cents toCome = 0, raised = 0, total = 0;
        if (interestSum.past() || tendered.past() || !DemoMoney::add(user->collectMoney, amount, toCome) ||
            !DemoMoney::add(toCome, interest, toCome) || !DemoMoney::add(DemoMoney::of((*product)["accountYes"]), amount, raised) ||
            !DemoState::totalOf(*user, total) || !DemoMoney::add(total, amount + interest - pay, total))
            return DemoResponse::refuse("M0015", "投资后金额超出上限");

        // The investors so far, made up before the figures change.
        Value tenders = tendersOf(state, *product);
        const long long now = static_cast<long long>(state.now());
        user->balance -= pay;
        // The instalments to come (the loan counts from today): principal and interest.
        DemoState::addInstalments(*user, *product, plan, static_cast<double>(now));
        user->collectMoney = toCome;
        for (Value* h : spent) {
            h->set("status", 1);
            h->set("useDate", now);
        }

        const Cents left = open - amount;
        const Cents account = DemoMoney::of((*product)["account"]);
        const double schedule =
            account > 0 ? std::floor(static_cast<double>(raised) / static_cast<double>(account) * 10000) / 100 : 100;
        product->set("accountYes", DemoMoney::text(raised));
        product->set("balance", DemoMoney::text(left));
        product->set("schedule", schedule);
        product->set("showSchedule", schedule);
        product->set("tenderSize", (*product)["tenderSize"].longLongValue() + 1);
        if (left == 0) product->set("showBorrowStatus", "满标待审");

        const std::string name = (*product)["name"].stringValue();
        tenders.append(Value::object({
            {"username", maskedPhone(user->phone)},
            {"createDate", now},
            {"money", DemoMoney::text(amount)},
            {"account", DemoMoney::text(amount)},
            {"status", 1},
            {"autoTenderStatus", 0},
        }));
        product->set(kTendersKey, tenders);
        state.changed();
        user->investments.push_back(Value::object({
            {"borrowName", name},
            {"tenderAccount", DemoMoney::text(amount)},
            {"borrowAccount", (*product)["account"]},
            {"apr", (*product)["apr"]},
            {"createDate", now},
            {"borrowStatusShow", (*product)["showBorrowStatus"]},
            {"borrowStatus", 1},
            {"interest", DemoMoney::text(interest)},
        }));
        user->funds.push_back(DemoState::fundRecord(*user, static_cast<double>(now), pay, "投资" + name, "投资", -1, amount, interest));
        state.log("investment of " + DemoMoney::text(amount) + " in " + name + " by user " + user->userId);
        return DemoResponse::ok();
    });

    // The automatic-investment settings (the live page reads four keys, the older page all).
    router.get("/zdtzTo", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        const Value& saved = user->extra["userAuto"];
        Value answer = Value::object({
            {"autoTenderStatus", user->autoInvest ? 1 : 0},
            {"autoTenderMoneyTop", DemoMoney::text(user->autoInvestMax)},
            {"ableMoney", DemoMoney::text(user->balance)},
            {"autoTenderBorrowType", "1,2"},
            {"autoTenderRule", 1},
            {"autoTenderMoneyLeave", "0"},
            {"autoTenderRateBegin", "0"},
            {"autoTenderRateEnd", Value::null()},
            {"autoTenderRewardBegin", "0"},
            {"autoTenderRewardEnd", Value::null()},
            {"autoTenderLimitBegin", "0"},
            {"autoTenderLimitEnd", Value::null()},
            {"tenderAutoWayOne", 1},
            {"tenderAutoWayTwo", 1},
            {"tenderAutoWayThree", 1},
        });
        for (const auto& [key, value] : saved.members()) answer.set(key, value);
        return DemoResponse::ok(answer);
    });

    // Saving them: the live page sends 4 fields, the older page 14; both carry the
    // transaction password.
    router.post("/zdtzSave", [](const DemoRequest& req, DemoState& state) {
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (auto refusal = state.checkPayPassword(*user, req.param("user.payPassword"), {})) return *refusal;
        const std::string status = req.param("userAuto.autoTenderStatus");
        if (status != "0" && status != "1") return DemoResponse::refuse("M0012", "参数错误");
        const bool on = status == "1";
        // Rule "0" of the older page invests the whole balance: no maximum then.
        const bool fixedMaximum = !req.has("userAuto.autoTenderRule") || req.param("userAuto.autoTenderRule") == "1";
        Cents maximum = 0;
        const std::string top = req.param("userAuto.autoTenderMoneyTop");
        if (on && fixedMaximum) {
            if (!DemoMoney::amount(top, maximum) || maximum <= 0) return DemoResponse::refuse("M0006", "请输入正确的投资金额");
            if (maximum > user->balance) return DemoResponse::refuse("M0013", "单笔投资限额不能大于账户余额");
        } else if (!DemoMoney::amount(top, maximum)) {
            maximum = 0;
        }
        user->autoInvest = on;
        user->autoInvestMax = maximum;
        Value saved = user->extra["userAuto"].isObject() ? user->extra["userAuto"] : Value::object();
        for (const char* key : kAutoKeys) {
            const std::string field = std::string("userAuto.") + key;
            if (req.has(field)) saved.set(key, req.param(field));
        }
        user->extra.set("userAuto", saved);
        state.changed();
        return DemoResponse::ok();
    });
}
