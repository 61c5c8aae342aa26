// Account settings and real-name verification: the user record that settings
// shows, logout, and the verification that also sets the transaction password.
#include <cctype>
#include <string>

#include "DemoState.h"
#include "foundation/Text.h"

namespace {

// Failed verifications of an account; more than three block further attempts.
constexpr int kMaxAttempts = 3;
// The state the older status page reads as "verified by hand".
constexpr int kVerifiedScene = 11;

int attempts(const DemoUser& user) { return user.extra["realAttempts"].intValue(); }

void countAttempt(DemoState& state, DemoUser& user) {
    user.extra.set("realAttempts", attempts(user) + 1);
    state.changed();
}

// Mainland identity numbers: 18 characters (17 digits and a digit or X) or the
// old 15 digits. The check digit itself is not computed: this is sample data.
bool plausibleIdNumber(const std::string& id) {
    auto digits = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
        return true;
    };
    if (id.size() == 15) return digits(0, 15);
    if (id.size() != 18 || !digits(0, 17)) return false;
    char last = id[17];
    return std::isdigit(static_cast<unsigned char>(last)) || last == 'X' || last == 'x';
}

// The number as the service shows it back: the first and last four characters.
std::string maskedIdNumber(const std::string& id) {
    if (id.size() <= 8) return std::string(id.size(), '*');
    return id.substr(0, 4) + std::string(id.size() - 8, '*') + id.substr(id.size() - 4);
}

int sceneStatus(const DemoUser& user) { return user.realStatus == 1 ? kVerifiedScene : attempts(user); }

}  // namespace

void registerAccountSettingsEndpoints(DemoRouter& router) {
    // The user record of account settings: "bankStatus" 1 once a card is bound,
    // "safePwdStatus" 1 once a transaction password is set.
    router.get("/user", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        return DemoResponse::ok(Value::object({
            {"userId", user->userId},
            {"username", user->phone},
            {"realName", user->realName},
            {"realStatus", user->realStatus},
            {"bankStatus", user->bankBound ? 1 : 0},
            {"safePwdStatus", user->payPassword.empty() ? 0 : 1},
        }));
    });

    // Ends the session on the service; the token is no good afterwards.
    router.get("/logout", [](const DemoRequest& req, DemoState& state) {
        if (!state.userByToken(req.token())) return DemoResponse::sessionLost();
        state.closeSession(req.token());
        return DemoResponse::ok();
    });

    // Real-name verification: the name and the identity number, and with the
    // live page the transaction password to set. Once only: a verified account is
    // refused whatever it sends. The password is first checked as the form
    // takes it (8 to 20 characters, whatever is set); then, where one is set
    // already, it must be that one and is kept (DemoState::checkPayPassword,
    // counted): holding a session never sets a new transaction password without
    // the old one (the password forms change it: with the old one, or on recovery
    // with the SMS code).
    router.post("/userReal", [](const DemoRequest& req, DemoState& state) {
        DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (user->realStatus == 1) return DemoResponse::refuse("M0008_14", "您已完成实名认证");
        if (attempts(*user) > kMaxAttempts)
            return DemoResponse::refuse("M0008_13", "认证次数超过三次,请联系客服");
        const std::string name = text::trim(req.param("user.realName"));
        const std::string id = text::trim(req.param("user.cardId"));
        if (name.empty() || id.empty()) return DemoResponse::refuse("M0008_12", "请填写完整的信息");
        const bool withPassword = req.has("user.payPassword");
        const std::string payPassword = req.param("user.payPassword");
        if (withPassword) {
            const size_t length = text::length(payPassword);
            if (length < 8 || length > 20) return DemoResponse::refuse("M0008_12", "交易密码长度为8-20个字符");
            if (auto refusal = state.checkPayPassword(*user, payPassword,
                                                      {true, DemoState::wrongPayPasswordOfLongForm("M0008_15", "实名认证")}))
                return *refusal;
        }
        if (!plausibleIdNumber(id)) {
            countAttempt(state, *user);
            return DemoResponse::refuse("M0008_12", "身份证号码与姓名不匹配");
        }
        user->realName = name;
        user->idCard = id;
        user->realStatus = 1;
        if (withPassword && user->payPassword.empty()) state.setPayPassword(*user, payPassword);
        state.changed();
        state.log("real name verified for user " + user->userId);
        return DemoResponse::ok();
    });

    // The real-name record of the older status page; only the user's own.
    router.getPrefix("/userReal/", [](const DemoRequest& req, const DemoState& state) {
        const DemoUser* user = state.userByToken(req.token());
        if (!user) return DemoResponse::sessionLost();
        if (req.tail("/userReal/") != user->userId) return DemoResponse::refuse("M0003", "无权查看该用户的信息");
        return DemoResponse::ok(Value::object({
            {"realName", user->realName},
            {"cardId", user->idCard.empty() ? std::string() : maskedIdNumber(user->idCard)},
            {"realStatus", user->realStatus},
            {"sceneStatus", sceneStatus(*user)},
        }));
    });
}
