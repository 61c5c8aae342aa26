#include <algorithm>

#include "DemoState.h"

namespace {

// The latest value of a time field among records (milliseconds), or null.
Value latestTime(const std::vector<Value>& records, const char* key) {
    double latest = 0;
    for (const auto& r : records) latest = std::max(latest, r[key].doubleValue());
    return latest > 0 ? Value(static_cast<long long>(latest)) : Value::null();
}

// The repayment the purse names: the next instalment to come, else the last one received, or null.
Value nearestRepayment(const std::vector<Value>& repayments) {
    double next = 0, last = 0;
    for (const auto& r : repayments) {
        const double at = r["repaymentDate"].doubleValue();
        if (r["repaymentStatus"].intValue() == 0) next = next == 0 ? at : std::min(next, at);
        else last = std::max(last, at);
    }
    const double shown = next > 0 ? next : last;
    return shown > 0 ? Value(static_cast<long long>(shown)) : Value::null();
}


// Eleven digits opening with "1": what the demo takes for a phone number.
bool looksLikePhone(const std::string& phone) {
    if (phone.size() != 11 || phone[0] != '1') return false;
    return std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The last SMS code sent to the phone matches `code`; a code is good once.
bool takeSmsCode(DemoState& state, const std::string& phone, const std::string& code) {
    auto it = state.smsCodes.find(phone);
    if (it == state.smsCodes.end() || code.empty() || it->second != code) return false;
    state.smsCodes.erase(it);
    return true;
}

std::string lastChars(const std::string& s, size_t n) { return s.size() <= n ? s : s.substr(s.size() - n); }

// Registration, login-password recovery and the password changes.
void registerPasswordEndpoints(DemoRouter& router) {
    // A code for a number that is not registered yet.
    router.post("/sendPCode", [](const DemoRequest& req, DemoState& state) {
        std::string phone = req.param("phoneReg");
        if (!looksLikePhone(phone)) return DemoResponse::refuse("M0002", "请输入正确的手机号码");
        if (state.userByPhone(phone)) return DemoResponse::refuse("M0003", "该手机号已注册");
        state.sendSmsCode(phone);
        return DemoResponse::ok();
    });

    router.post("/reg", [](const DemoRequest& req, DemoState& state) {
        std::string phone = req.param("user.phone");
        std::string password = req.param("user.password");
        if (!looksLikePhone(phone)) return DemoResponse::refuse("M0002", "请输入正确的手机号码");
        if (state.userByPhone(phone)) return DemoResponse::refuse("M0003", "该手机号已注册");
        if (password.empty()) return DemoResponse::refuse("M0005", "请设置登录密码");
        if (!takeSmsCode(state, phone, req.param("codeReg"))) return DemoResponse::refuse("M0004", "短信验证码错误");
        if (!state.idsLeft()) return DemoResponse::refuse("M0042", "暂停注册,请稍后再试");
        DemoUser& user = state.addUser(phone, password);
        // The activity centre's "新手注册送88元红包".
        DemoState::grantWelcomeHongbao(user, state.now());
        std::string token = state.openSession(phone);
        return DemoResponse::ok(Value::object({{"token", token}, {"userId", user.userId}}));
    });

    // A code for a registered number (login-password recovery, transaction-password recovery).
    router.post("/sendPCodeb", [](const DemoRequest& req, DemoState& state) {
        std::string phone = req.param("phoneReg");
        if (!state.userByPhone(phone)) return DemoResponse::refuse("M0006", "该手机号未注册");
        state.sendSmsCode(phone);
        return DemoResponse::ok();
    });

    // The demo's temporary login password is the code just confirmed, so that the
    // one SMS the demo logs is all a user needs to log in again. A recovery opens
    // a password refused for guessing, and ends the member's other sessions.
    router.post("/checklogp", [](const DemoRequest& req, DemoState& state) {
        std::string phone = req.param("phone");
        std::string code = req.param("codeReg");
        DemoUser* user = state.userByPhone(phone);
        if (!user) return DemoResponse::refuse("M0006", "该手机号未注册");
        if (!takeSmsCode(state, phone, code)) return DemoResponse::refuse("M0004", "短信验证码错误");
        state.setLoginPassword(*user, code, req.token());
        state.log("SMS to " + phone + ": the temporary login password is the last verification code");
        return DemoResponse::ok();
    });

    // GET with the passwords in the query (the live page), POST form (the older page).
    router.any("/userLoginPwdUpdate", [](const DemoRequest& req, DemoState& state) {
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (auto refusal = state.checkLoginPassword(*user, req.param("oldPassword"), DemoResponse::refuse("M0007", "原登录密码错误")))
            return *refusal;
        std::string fresh = req.param("newPassword");
        if (fresh.empty()) return DemoResponse::refuse("M0008", "新密码不能为空");
        // The other sessions end: one opened with the old password is no longer the member's.
        state.setLoginPassword(*user, fresh, req.token());
        return DemoResponse::ok();
    });

    // The code of the older transaction-password recovery: to the session's own number.
    router.get("/sendPCodeUser", [](const DemoRequest& req, DemoState& state) {
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        state.sendSmsCode(user->phone);
        return DemoResponse::ok();
    });

    // Change (old and new: the live GET, the older POST) or set after a recovery
    // (new only: the older set page), by the session that recovered it; the first
    // one, with none set, is set from either.
    router.any("/userSafePwdUpdate", [](const DemoRequest& req, DemoState& state) {
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        const bool resetAllowed = user->extra["safePwdReset"].isString() && user->extra["safePwdReset"].rawString() == req.token();
        if (req.has("oldPassword")) {
            if (auto refusal = state.checkPayPassword(*user, req.param("oldPassword"),
                                                      {true, DemoResponse::refuse("M0009", "原交易密码错误")}))
                return *refusal;
        } else if (!user->payPassword.empty() && !resetAllowed) {
            // The set form has no field for the old one: the answer says where a
            // password already set is changed.
            return DemoResponse::refuse("M0009", "交易密码已设置,如需修改请在账户设置中修改交易密码");
        }
        std::string fresh = req.param("newPassword");
        if (fresh.empty()) return DemoResponse::refuse("M0008", "新密码不能为空");
        state.setPayPassword(*user, fresh);
        user->extra.remove("safePwdReset");
        return DemoResponse::ok();
    });

    // Live recovery: identity tail, code and the new transaction password at once.
    router.get("/lostSafePwd", [](const DemoRequest& req, DemoState& state) {
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (user->idCard.empty()) return DemoResponse::refuse("M0008_11", "请先进行实名认证");
        std::string tail = req.param("cardId");
        if (tail.empty() || tail != lastChars(user->idCard, 8)) return DemoResponse::refuse("M0010", "身份证信息有误");
        std::string fresh = req.param("newPassword");
        if (fresh.empty()) return DemoResponse::refuse("M0008", "新密码不能为空");
        if (!takeSmsCode(state, user->phone, req.param("codeReq"))) return DemoResponse::refuse("M0004", "短信验证码错误");
        state.setPayPassword(*user, fresh);
        return DemoResponse::ok();
    });

    // Older recovery: the login password and the code; the new one is set
    // afterwards, by this session alone (the grant names its token, and goes with
    // it: another session, or a later one, has no such grant).
    router.post("/lostSafePwd", [](const DemoRequest& req, DemoState& state) {
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (auto refusal = state.checkLoginPassword(*user, req.param("oldPassword"), DemoResponse::refuse("M0007", "登录密码错误")))
            return *refusal;
        if (!takeSmsCode(state, user->phone, req.param("codeReq"))) return DemoResponse::refuse("M0004", "短信验证码错误");
        user->extra.set("safePwdReset", req.token());
        state.changed();
        return DemoResponse::ok();
    });
}

}  // namespace

void registerAccountEndpoints(DemoRouter& router) {
    // Login with the phone number and the login password, wrong ones counted
    // (DemoState::checkLoginPassword); an unknown number is told as a wrong password.
    router.post("/login", [](const DemoRequest& req, DemoState& state) {
        const DemoResponse wrong = DemoResponse::refuse("M0001", "用户名或密码错误");
        DemoUser* user = state.userByPhone(req.param("username"));
        if (!user) return wrong;
        if (auto refusal = state.checkLoginPassword(*user, req.param("password"), wrong)) return *refusal;
        std::string token = state.openSession(user->phone);
        return DemoResponse::ok(Value::object({{"token", token}, {"userId", user->userId}}));
    });

    // The session check and the purse's summary: the interest received, all that
    // was invested and when last, the money to come (principal and interest of the
    // instalments still to come) and the date of the next one.
    router.get("/userCenter", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        DemoMoney::Sum tendered;
        for (const auto& r : user->investments) tendered += DemoMoney::of(r["tenderAccount"]);
        if (tendered.past()) return DemoResponse::pastRange();
        return DemoResponse::ok(Value::object({
            {"userId", user->userId},
            {"username", user->phone},
            {"litpic", user->avatar},
            {"realStatus", user->realStatus},
            {"realName", user->realName},
            {"totalIncome", DemoMoney::number(user->earned)},
            {"tenderMoney", DemoMoney::number(tendered.cents())},
            {"tenderTime", latestTime(user->investments, "createDate")},
            {"repaymentMoney", DemoMoney::number(user->collectMoney)},
            {"repaymentTime", nearestRepayment(user->repayments)},
            {"ableMoney", DemoMoney::text(user->balance)},
        }));
    });
    registerAccountSettingsEndpoints(router);
    registerPasswordEndpoints(router);
}
