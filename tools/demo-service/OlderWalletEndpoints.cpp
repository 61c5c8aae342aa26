// What the older wallet pages ask of the service beside the live ones: the
// top-up as a GET that answers a bank-card kit order ("/rechargeSave"), the
// withdrawal amount check ("/cashChange"), the figures the older withdrawal page
// reads from "/cashTo", every top-up at once ("/rechargeList?type=1" without
// paging), and the older binding form of "/bankSignSave" ("cashBank.bankId", no
// transaction password), answered with a kit order for the 0.01 verification
// debit.
//
// The live handlers stay as they are: for a path they share, the older form is
// told apart by its fields and everything else goes to the live handler.
//
// A kit order is the nineteen texts the kit's payment page reads, with the risk
// record as a JSON object in text form. The app signs it itself and the kit pays
// it on the phone; the kit never reports to this service, so an order is only
// kept with the user ("cardPayOrders") and moves no money.
#include <cctype>
#include <ctime>
#include <string>

#include "DemoState.h"
#include "foundation/Text.h"

namespace {

const char* const kPartner = "201408071000001539";



// yyyyMMddHHmmss of a time in milliseconds, in Beijing time (UTC+8) as the gateway takes it.
std::string compactTime(double millis) {
    std::time_t t = static_cast<std::time_t>(millis / 1000) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[16];
    std::strftime(out, sizeof out, "%Y%m%d%H%M%S", &tm);
    return out;
}

double registerMillis(const DemoUser& user) {
    const Value& t = user.extra["registerTime"];
    return t.isNil() ? 1735660800000.0 : t.doubleValue();
}

// A kit order of the user for an amount paid from a card, kept with the user.
Value kitOrder(DemoState& state, DemoUser& user, DemoMoney::Cents cents, const std::string& goods, const std::string& card) {
    const long long n = user.extra["payCounter"].longLongValue() + 1;
    user.extra.set("payCounter", n);
    const double now = state.now();
    const std::string orderNo = "LL" + user.userId + std::to_string(static_cast<long long>(now)) + std::to_string(n);
    Value orders = user.extra["cardPayOrders"].isObject() ? user.extra["cardPayOrders"] : Value::object();
    orders.set(orderNo, Value::object({{"amount", cents}, {"goods", goods}}));
    user.extra.set("cardPayOrders", orders);
    state.changed();

    const Value risk = Value::object({{"frms_ware_category", "2009"},
                                      {"user_info_mercht_userno", user.userId},
                                      {"user_info_dt_register", compactTime(registerMillis(user))},
                                      {"user_info_full_name", user.realName},
                                      {"user_info_id_no", user.idCard},
                                      {"user_info_identify_type", "1"},
                                      {"user_info_identify_state", "1"}});
    state.log("card pay order " + orderNo + " of " + DemoMoney::text(cents) + " for user " + user.userId);
    return Value::object({
        {"acct_name", user.realName},
        {"app_request", "3"},
        {"bg_color", "ff5001"},
        {"busi_partner", "101001"},
        {"card_no", card},
        {"dt_order", compactTime(now)},
        {"id_no", user.idCard},
        {"info_order", goods},
        {"money_order", DemoMoney::text(cents)},
        {"name_goods", goods},
        {"no_order", orderNo},
        {"notify_url", state.baseUrl + "/rest/cardPayNotify"},
        {"oid_partner", kPartner},
        {"risk_item", risk.toJson()},
        {"sign", ""},  // the app signs the order itself
        {"sign_type", "MD5"},
        {"url_return", ""},
        {"user_id", user.userId},
        {"valid_order", "30"},
    });
}

DemoHandler previous(const DemoRouter& router, const std::string& method, const std::string& path) {
    const DemoHandler* h = router.find(method, path);
    return h ? *h : DemoHandler();
}

DemoReader previousReader(const DemoRouter& router, const std::string& path) {
    const DemoReader* r = router.findReader("GET", path);
    return r ? *r : DemoReader();
}

DemoResponse missing() { return DemoResponse::refuse("E404", "no such endpoint"); }

bool plausibleCard(const std::string& card) {
    if (card.size() < 16 || card.size() > 19) return false;
    for (char c : card)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

void registerOlderWalletEndpoints(DemoRouter& router) {
    // The older top-up: a GET with the amount and the transaction password in the
    // query; answers a kit order.
    router.get("/rechargeSave", [](const DemoRequest& req, DemoState& state) {
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (!user->bankBound) return DemoResponse::refuse("M00010", "您还没有绑定银行卡,请先绑定银行卡");
        // The order is held to the live top-up's bounds.
        DemoMoney::Cents cents = 0;
        if (auto refusal = DemoState::refuseTopUpAmount(*user, req.param("userAccountRecharge.money"), cents)) return *refusal;
        if (req.param("cardNo") != user->cardNo) return DemoResponse::refuse("M0023", "银行卡信息不一致,请重新进入充值页面");
        if (auto refusal = state.checkPayPassword(*user, req.param("safepwd"), {})) return *refusal;
        return DemoResponse::ok(Value::object({{"reqData", kitOrder(state, *user, cents, "账户充值", user->cardNo)}}));
    });

    // The older withdrawal page's amount check, when the amount's editing ends.
    router.get("/cashChange", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (!user->bankBound) return DemoResponse::refuse("M00010", "您还没有绑定银行卡,请先绑定银行卡");
        DemoMoney::Cents cents = 0;
        if (!DemoMoney::amount(req.param("cashMoney"), cents) || cents <= 0) return DemoResponse::refuse("M0031", "请输入正确的提现金额");
        if (cents > user->balance) return DemoResponse::refuse("M0012", "可提现余额不足");
        return DemoResponse::ok();
    });

    // The withdrawal terms also carry the figures of the older withdrawal page.
    router.get("/cashTo", [live = previousReader(router, "/cashTo")](const DemoRequest& req, const DemoState& state) {
        if (!live) return missing();
        DemoResponse response = live(req, state);
        Value answer = Value::parse(response.body);
        const DemoUser* user = state.userByToken(req.token());
        if (!user || answer["rcd"].stringValue() != "R0001") return response;
        answer.set("ableMoney", DemoMoney::text(user->balance));
        answer.set("cashMoney", DemoMoney::text(user->balance));
        answer.set("realname", user->realName);
        return DemoResponse::json(answer);
    });

    // Top-ups without paging parameters: all of them.
    router.get("/rechargeList", [live = previousReader(router, "/rechargeList")](const DemoRequest& req, const DemoState& state) {
        if (!live) return missing();
        if (req.has("pageNumber") || req.has("pager.pageNumber")) return live(req, state);
        DemoRequest all = req;
        all.query["pageNumber"] = std::string("1");
        all.query["pageSize"] = "1000";
        return live(all, state);
    });

    // The older binding form: the bank as "cashBank.bankId" and no transaction
    // password. The card is not bound here: the verification debit is paid with
    // the kit, which does not report to the service.
    router.post("/bankSignSave", [live = previous(router, "POST", "/bankSignSave")](const DemoRequest& req, DemoState& state) {
        const bool older = req.has("cashBank.bankId") && !req.has("bankId");
        if (!older) return live ? live(req, state) : missing();
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (user->realStatus != 1) return DemoResponse::refuse("M0008_11", "请先进行实名认证");
        if (text::trim(req.param("realName")) != user->realName || text::trim(req.param("idNo")) != user->idCard)
            return DemoResponse::refuse("M0030", "持卡人信息与实名认证信息不一致");
        if (req.param("cashBank.bankId").empty() || text::trim(req.param("cashBank.bankName")).empty())
            return DemoResponse::refuse("M0033", "请选择银行");
        if (!plausibleCard(text::trim(req.param("cashBank.cardNo")))) return DemoResponse::refuse("M0034", "请输入正确的银行卡号");
        if (text::trim(req.param("cashBank.branch")).empty()) return DemoResponse::refuse("M0035", "请输入开户行");
        return DemoResponse::ok(Value::object({{"reqData", kitOrder(state, *user, 1, "绑卡验证", text::trim(req.param("cashBank.cardNo")))}}));
    });
}
