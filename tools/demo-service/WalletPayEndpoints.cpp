// Money in and out of the wallet, and the bank card: the top-up page's two loads
// ("/rechargeTo", "/cashTo"), the top-up order ("/rechargeSave"), the withdrawal
// ("/cashSave"), the card ("/bankTo") and its binding ("/bankSignSave"), and a
// small payment gateway beside the service ("/gateway/pay" and "/gateway/confirm",
// outside "/rest").
//
// A top-up or a binding is an order that the service issues as a gateway form
// ("reqData") with the gateway's address ("postUrl"). The app posts the form to
// the gateway, which checks it (exactly its ten fields, this merchant, an open
// order of the right amount) and answers the order's trade number, with which
// the app opens the payment screen (the web payment kit). Nothing is paid yet:
// the order settles only when the payer confirms on that screen, which posts the
// trade number to "/gateway/confirm"; a cancelled or abandoned order changes
// nothing, and an order settles at most once. A settled top-up credits the
// balance; a settled binding binds the card and credits the 3.00 verification
// debit taken from the card. Every movement is written to the user's fund,
// top-up and withdrawal records, so the purse, the record lists and investing see it.
#include <cctype>
#include <ctime>
#include <iterator>
#include <optional>
#include <string>

#include "DemoState.h"
#include "foundation/Text.h"

namespace {

// The gateway's view of this merchant.
const char* const kMemberId = "M100000178";
const char* const kTerminalId = "T10086";
const char* const kFormFields[] = {"back_url", "data_content", "data_type", "input_charset", "language",
                                   "member_id", "terminal_id", "txn_sub_type", "txn_type", "version"};

constexpr int kFreeWithdrawals = 3;          // a month
constexpr long long kWithdrawalFee = 200;    // cents, beyond the free ones
constexpr long long kVerificationDebit = 300;
constexpr double kDefaultRegisterTime = 1735660800000.0;  // 2025-01-01

struct Bank {
    const char* id;
    const char* name;
};
const Bank kBanks[] = {{"1", "中国工商银行"}, {"2", "中国农业银行"}, {"3", "中国银行"},     {"4", "招商银行"},
                       {"5", "中国邮政储蓄银行"}, {"6", "中国光大银行"}, {"7", "交通银行"}, {"8", "中国建设银行"},
                       {"9", "中国民生银行"}, {"10", "中信银行"},     {"11", "兴业银行"},   {"12", "平安银行"},
                       {"13", "浦发银行"}};

Value bankList() {
    Value list = Value::array();
    for (const auto& b : kBanks) list.append(Value::object({{"bankId", b.id}, {"bankName", b.name}}));
    return list;
}

std::string bankIdFor(const std::string& name) {
    for (const auto& b : kBanks)
        if (name == b.name) return b.id;
    return "";
}

std::string bankNameFor(const std::string& id) {
    for (const auto& b : kBanks)
        if (id == b.id) return b.name;
    return "";
}

using DemoMoney::Cents;

bool plausibleCardNumber(const std::string& card) {
    if (card.size() < 16 || card.size() > 19) return false;
    for (char c : card)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The card as the withdrawal terms and records show it: first six, last four.
std::string maskedCard(const std::string& card) {
    if (card.size() <= 10) return card;
    return card.substr(0, 6) + std::string(card.size() - 10, '*') + card.substr(card.size() - 4);
}

Value registerTime(const DemoUser& user) {
    const Value& t = user.extra["registerTime"];
    return t.isNil() ? Value(static_cast<long long>(kDefaultRegisterTime)) : t;
}

std::string branchOf(const DemoUser& user) {
    const Value& b = user.extra["bankBranch"];
    return b.isNil() ? std::string(user.bankBound ? "北京分行" : "") : b.stringValue();
}

const Value& signing(const DemoUser& user) { return user.extra["bankSigning"]; }
bool isSigning(const DemoUser& user) { return signing(user).isObject(); }

// What the binding page asks for, by the card's "status" of "/bankTo": the
// transaction password set (with the real-name verification or an earlier
// signing) while no card is bound yet, or while a card is being signed.
bool asksForTheSetPassword(const DemoUser& user) {
    return !user.payPassword.empty() && (!user.bankBound || isSigning(user));
}

// Withdrawals since the first of this month (UTC).
int withdrawalsThisMonth(const DemoUser& user, double now) {
    std::time_t t = static_cast<std::time_t>(now / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    tm.tm_mday = 1;
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    const double monthStart = static_cast<double>(timegm(&tm)) * 1000;
    int count = 0;
    for (const auto& c : user.cashes)
        if (c["createDate"].doubleValue() >= monthStart) ++count;
    return count;
}

std::string nextNumber(DemoState& state, DemoUser& user, const char* prefix) {
    const long long n = user.extra["payCounter"].longLongValue() + 1;
    user.extra.set("payCounter", n);
    state.changed();
    return prefix + user.userId + std::to_string(static_cast<long long>(state.now())) + std::to_string(n);
}

// A gateway order of the user: its form for the app, kept until the gateway settles it.
Value issueOrder(DemoState& state, DemoUser& user, const std::string& kind, long long amountCents) {
    const std::string orderNo = nextNumber(state, user, kind == "recharge" ? "CZ" : "BK");
    Value orders = user.extra["payOrders"].isObject() ? user.extra["payOrders"] : Value::object();
    orders.set(orderNo, Value::object({{"kind", kind}, {"amount", amountCents}, {"paid", false}}));
    user.extra.set("payOrders", orders);
    state.changed();
    Value content = Value::object({{"trans_id", orderNo}, {"txn_amt", std::to_string(amountCents)},
                                   {"trade_date", static_cast<long long>(state.now())}});
    Value form = Value::object({
        {"version", "4.0.0.0"},
        {"input_charset", "1"},
        {"language", "1"},
        {"terminal_id", kTerminalId},
        {"txn_type", "03"},
        {"txn_sub_type", kind == "recharge" ? "09" : "01"},
        {"member_id", kMemberId},
        {"data_type", "json"},
        {"data_content", content.toJson()},
        {"back_url", state.baseUrl + "/rest/gatewayNotify"},
    });
    state.log(kind + " order " + orderNo + " of " + DemoMoney::text(amountCents) + " for user " + user.userId);
    return Value::object({{"reqData", form}, {"postUrl", state.baseUrl + "/gateway/pay"}});
}

// The balance and the records of money that came in: false, with nothing changed,
// when the user's money would pass the range the demo holds.
bool credit(DemoUser& user, double now, Cents cents, const std::string& tradeNo, const std::string& name) {
    Cents balance = 0, total = 0;
    if (!DemoMoney::add(user.balance, cents, balance) || !DemoState::totalOf(user, total) || !DemoMoney::add(total, cents, total))
        return false;
    user.balance = balance;
    user.recharges.push_back(Value::object({
        {"status", 1},
        {"createDate", static_cast<long long>(now)},
        {"money", DemoMoney::text(cents)},
        {"reward", "0.00"},
        {"tradeNo", tradeNo},
        {"type", 1},
        {"name", name},
    }));
    user.funds.push_back(DemoState::fundRecord(user, now, cents, name, "充值", 1));
    return true;
}

DemoResponse gatewayRefusal(const std::string& code, const std::string& message) {
    return DemoResponse::json(Value::object({{"retCode", code}, {"retMsg", message}}));
}

}  // namespace

void registerWalletPayEndpoints(DemoRouter& router) {
    // The top-up page's card and balance: "status" 1 with a bound card, 0 while a
    // binding waits for its verification debit; no card at all is "M00010".
    router.get("/rechargeTo", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (!user->bankBound && !isSigning(*user)) return DemoResponse::refuse("M00010", "您还没有绑定银行卡,请先绑定银行卡");
        Value answer = Value::object({{"status", user->bankBound ? 1 : 0},
                                      {"ableMoney", DemoMoney::text(user->balance)},
                                      {"realName", user->realName},
                                      {"cardId", user->idCard},
                                      {"registerTime", registerTime(*user)}});
        if (user->bankBound) {
            answer.set("cardNo", user->cardNo);
            answer.set("bankName", user->bankName);
        }
        return DemoResponse::ok(answer);
    });

    // The withdrawal terms: free withdrawals a month, the fee beyond them, how many
    // this month, and the card the money goes to.
    router.get("/cashTo", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (!user->bankBound) return DemoResponse::refuse("M00010", "您还没有绑定银行卡,请先绑定银行卡");
        return DemoResponse::ok(Value::object({{"cashChargeTimes", kFreeWithdrawals},
                                               {"feeFixed", DemoMoney::text(kWithdrawalFee)},
                                               {"userCashChargeTimes", withdrawalsThisMonth(*user, state.now())},
                                               {"cardNo", maskedCard(user->cardNo)},
                                               {"bankName", user->bankName}}));
    });

    // A top-up order: amount and transaction password checked, the gateway form answered.
    router.post("/rechargeSave", [](const DemoRequest& req, DemoState& state) {
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (!user->bankBound) return DemoResponse::refuse("M00010", "您还没有绑定银行卡,请先绑定银行卡");
        Cents cents = 0;
        if (auto refusal = DemoState::refuseTopUpAmount(*user, req.param("userAccountRecharge.money"), cents)) return *refusal;
        if (req.param("cardNo") != user->cardNo) return DemoResponse::refuse("M0023", "银行卡信息不一致,请重新进入充值页面");
        if (auto refusal = state.checkPayPassword(*user, req.param("safepwd"), {})) return *refusal;
        return DemoResponse::ok(issueOrder(state, *user, "recharge", cents));
    });

    // A withdrawal to the bound card: the money leaves the balance at once (its fund
    // record "提现"), and the withdrawal is "审核中" until the bank pays it out
    // (DemoState::passTime, kWithdrawalSettleMillis later: "提现成功"). Beyond the
    // free ones a month the fee is kept from the amount sent to the card.
    router.get("/cashSave", [](const DemoRequest& req, DemoState& state) {
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (!user->bankBound) return DemoResponse::refuse("M00010", "您还没有绑定银行卡,请先绑定银行卡");
        Cents cents = 0;
        if (!DemoMoney::amount(req.param("cashMoney"), cents) || cents <= 0) return DemoResponse::refuse("M0031", "请输入正确的提现金额");
        if (auto refusal = state.checkPayPassword(*user, req.param("safepwd"), {})) return *refusal;
        // The balance alone: frozen money is not the member's to move.
        if (cents > user->balance) return DemoResponse::refuse("M0012", "可提现余额不足");
        const double now = state.now();
        const long long fee = withdrawalsThisMonth(*user, now) >= kFreeWithdrawals ? kWithdrawalFee : 0;
        if (cents <= fee) return DemoResponse::refuse("M0032", "提现金额须大于手续费");
        user->balance -= cents;
        user->cashes.push_back(Value::object({
            {"bankName", user->bankName},
            {"branch", branchOf(*user)},
            {"cardNo", maskedCard(user->cardNo)},
            {"createDate", static_cast<long long>(now)},
            {"fee", DemoMoney::text(fee)},
            {"money", DemoMoney::text(cents)},
            {"status", 0},
            {"statusShow", "审核中"},
        }));
        user->funds.push_back(DemoState::fundRecord(*user, now, cents, "提现至" + user->bankName, "提现", -1));
        state.changed();
        state.log("withdrawal of " + DemoMoney::text(cents) + " by user " + user->userId);
        return DemoResponse::ok(Value::object({{"rmg", "提现申请成功"}}));
    });

    // The card: the banks on offer, the holder, and the bound card or the one
    // being signed. "status" 0 while the binding page is to ask for the
    // transaction password set (no card bound yet but a password set, or a card
    // being signed, its verification debit outstanding), 1 with a bound card, null
    // with neither card nor password (the page shows "设置交易密码" for both).
    router.get("/bankTo", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (user->realStatus != 1) return DemoResponse::refuse("M0008_11", "请先进行实名认证");
        const Value status = asksForTheSetPassword(*user) ? Value(0) : user->bankBound ? Value(1) : Value::null();
        Value answer = Value::object({{"status", status},
                                      {"bankCardList", bankList()},
                                      {"realName", user->realName},
                                      {"idNo", user->idCard},
                                      {"registerTime", registerTime(*user)},
                                      {"phone", user->phone}});
        const Value& pending = signing(*user);
        if (pending.isObject()) {
            answer.set("cardNo", pending["cardNo"]);
            answer.set("branch", pending["branch"]);
            answer.set("bankId", pending["bankId"]);
        } else if (user->bankBound) {
            answer.set("cardNo", user->cardNo);
            answer.set("branch", branchOf(*user));
            answer.set("bankId", bankIdFor(user->bankName));
        } else {
            answer.set("cardNo", Value::null());
        }
        return DemoResponse::ok(answer);
    });

    // Signing a card: the holder must be the verified one, and the transaction
    // password of the form's 8 to 20 characters (a form check, whatever is set),
    // the one set (DemoState::checkPayPassword, counted: a signing never replaces
    // it), or, with none set yet, the one to set. Answers the verification debit's
    // order.
    router.post("/bankSignSave", [](const DemoRequest& req, DemoState& state) {
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (user->realStatus != 1) return DemoResponse::refuse("M0008_11", "请先进行实名认证");
        const std::string card = text::trim(req.param("cashBank.cardNo"));
        const std::string branch = text::trim(req.param("cashBank.branch"));
        const std::string bankId = req.param("bankId");
        const std::string password = req.param("safepwd");
        if (text::trim(req.param("realName")) != user->realName || text::trim(req.param("idNo")) != user->idCard)
            return DemoResponse::refuse("M0030", "持卡人信息与实名认证信息不一致");
        if (bankNameFor(bankId).empty()) return DemoResponse::refuse("M0033", "请选择银行");
        if (!plausibleCardNumber(card)) return DemoResponse::refuse("M0034", "请输入正确的银行卡号");
        if (branch.empty()) return DemoResponse::refuse("M0035", "请输入开户行");
        const size_t length = text::length(password);
        if (length < 8 || length > 20) return DemoResponse::refuse("M0036", "交易密码必须为8-20个字符");
        if (auto refusal = state.checkPayPassword(*user, password, {true, DemoState::wrongPayPasswordOfLongForm("M0005", "绑卡")}))
            return *refusal;
        if (user->payPassword.empty()) state.setPayPassword(*user, password);
        Value order = issueOrder(state, *user, "bind", kVerificationDebit);
        const std::string orderNo = Value::parse(order["reqData"]["data_content"].stringValue())["trans_id"].stringValue();
        user->extra.set("bankSigning", Value::object({{"cardNo", card},
                                                       {"bankName", bankNameFor(bankId)},
                                                       {"branch", branch},
                                                       {"bankId", bankId},
                                                       {"orderNo", orderNo}}));
        state.changed();
        return DemoResponse::ok(order);
    });

    // The gateway's order: takes exactly the ten fields of an order form of this
    // merchant (a session token or any other field is refused) and answers the
    // trade number of the open order it names (the same one when it is posted again).
    router.post("/gateway/pay", [](const DemoRequest& req, DemoState& state) {
        if (req.rawTarget.rfind("/gateway/", 0) != 0) return DemoResponse::refuse("E404", "no such endpoint");
        if (req.form.size() != std::size(kFormFields)) return gatewayRefusal("1001", "表单字段不正确");
        for (const char* name : kFormFields)
            if (!req.form.count(name)) return gatewayRefusal("1001", "表单字段不正确");
        if (req.param("member_id") != kMemberId || req.param("terminal_id") != kTerminalId)
            return gatewayRefusal("1002", "商户信息不正确");
        const Value content = Value::parse(req.param("data_content"));
        const std::string orderNo = content["trans_id"].stringValue();
        for (auto& [phone, user] : state.users) {
            const Value order = user.extra["payOrders"][orderNo];  // a copy: the orders change below
            if (orderNo.empty() || !order.isObject()) continue;
            if (order["paid"].boolValue()) return gatewayRefusal("1004", "订单已支付");
            const Cents cents = order["amount"].longLongValue();
            if (content["txn_amt"].stringValue() != std::to_string(cents)) return gatewayRefusal("1005", "订单金额不正确");
            std::string tradeNo = order["tradeNo"].stringValue();
            if (tradeNo.empty()) {
                tradeNo = nextNumber(state, user, "GW");
                Value orders = user.extra["payOrders"];
                Value opened = order;
                opened.set("tradeNo", tradeNo);
                orders.set(orderNo, opened);
                user.extra.set("payOrders", orders);
                state.changed();
            }
            return DemoResponse::json(Value::object({{"retCode", "0000"}, {"retMsg", "订单已受理"}, {"tradeNo", tradeNo}}));
        }
        return gatewayRefusal("1003", "订单不存在");
    });

    // The payer confirmed on the payment screen: the order of that trade number is
    // paid, once.
    router.post("/gateway/confirm", [](const DemoRequest& req, DemoState& state) {
        if (req.rawTarget.rfind("/gateway/", 0) != 0) return DemoResponse::refuse("E404", "no such endpoint");
        const std::string tradeNo = req.form.count("tradeNo") ? req.form.at("tradeNo") : "";
        for (auto& [phone, user] : state.users) {
            const Value orders = user.extra["payOrders"];  // a copy: the orders change below
            if (tradeNo.empty() || !orders.isObject()) continue;
            for (const auto& [orderNo, order] : orders.members()) {
                if (order["tradeNo"].stringValue() != tradeNo) continue;
                if (order["paid"].boolValue()) return gatewayRefusal("1004", "订单已支付");
                const Cents cents = order["amount"].longLongValue();
                const bool bind = order["kind"].stringValue() == "bind";
                const double now = state.now();
                // Settled only with the money in: a balance past the range is refused.
                if (!credit(user, now, cents, tradeNo, bind ? "绑卡验证充值" : "网银充值"))
                    return gatewayRefusal("1006", "入账金额超出上限");
                const std::string number = orderNo;
                Value changed = orders;
                Value settled = order;
                settled.set("paid", true);
                changed.set(number, settled);
                user.extra.set("payOrders", changed);
                if (bind) {
                    const Value pending = signing(user);
                    if (pending.isObject() && pending["orderNo"].stringValue() == number) {
                        user.bankBound = true;
                        user.cardNo = pending["cardNo"].stringValue();
                        user.bankName = pending["bankName"].stringValue();
                        user.extra.set("bankBranch", pending["branch"]);
                        user.extra.remove("bankSigning");
                    }
                }
                state.changed();
                state.log("gateway settled " + number + " as " + tradeNo);
                return DemoResponse::json(Value::object({{"retCode", "0000"}, {"retMsg", "交易成功"}, {"tradeNo", tradeNo}}));
            }
        }
        return gatewayRefusal("1003", "订单不存在");
    });
}
