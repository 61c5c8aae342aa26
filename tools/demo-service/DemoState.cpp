/*
 * Holds the demo service's world: its users, sessions, products and SMS codes, the answers
 * handlers build, the checks on passwords and top-ups, repayment plans, the passing of time,
 * routing, and saving and restoring of the state. seedAsOf() builds the world from the sample data
 * folder, with times written as "...InDays" turned into dates. Handlers found by DemoRouter change
 * the world and call changed() for every change. passTime() pays out whatever has come due by
 * now(). snapshot() and restore() turn the world into one JSON value and back, and saveFile() and
 * loadFile() keep that value on disk tagged with a seed text, so a state saved under other sample
 * data is put aside rather than used.
 */
#include "DemoState.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <utility>
#include <variant>

#include "foundation/Crypto.h"
#include "foundation/Paths.h"
#include "foundation/Text.h"

namespace {

// One engine is shared by every call and seeded once, from two random_device draws joined into 64
// bits. Each output byte is the low 8 bits of its own draw.
std::string randomBytes(size_t count) {
    static std::random_device device;
    static std::mt19937_64 engine(((uint64_t)device() << 32) ^ device());
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) out.push_back(static_cast<char>(engine() & 0xff));
    return out;
}

// compare() looks at no more of s than it holds, so an s shorter than the prefix differs from it
// and gives false.
bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// A record list of the demo user's data file, or the list as it was.
void takeList(const Value& from, const char* key, std::vector<Value>& into) {
    // A key that is absent or holds no array leaves `into` as it was, so the caller's default list
    // stays.
    const Value& list = from[key];
    if (list.isArray()) into = list.elements();
}

// Only a nil value falls back. A value that is present, even an empty text, is taken as
// stringValue() gives it.
std::string takeText(const Value& from, const char* key, const std::string& fallback) {
    const Value& v = from[key];
    return v.isNil() ? fallback : v.stringValue();
}

using DemoMoney::Cents;

}  // namespace

// ---- requests and answers

std::string DemoRequest::param(const std::string& name) const {
    // Looks in the query first, then the form, then the multipart parts that are not files, so a
    // name sent in several places gives the query's value. Absent and empty both give "", and
    // has() is what tells them apart.
    if (auto it = query.find(name); it != query.end()) return it->second;
    if (auto it = form.find(name); it != form.end()) return it->second;
    for (const auto& p : parts)
        if (p.name == name && p.fileName.empty()) return p.data;
    return "";
}

// Uses the same sources as param(), so a part that carries a file never counts as the parameter.
bool DemoRequest::has(const std::string& name) const {
    if (query.count(name) || form.count(name)) return true;
    for (const auto& p : parts)
        if (p.name == name && p.fileName.empty()) return true;
    return false;
}

// For example, path "/product/17" with prefix "/product/" gives "17". A path that does not start
// with the prefix gives "", the same as a path equal to the prefix.
std::string DemoRequest::tail(const std::string& prefix) const {
    return startsWith(path, prefix) ? path.substr(prefix.size()) : "";
}

// Status and content type stay at DemoResponse's defaults; only the body is set.
DemoResponse DemoResponse::json(const Value& v) {
    DemoResponse r;
    r.body = v.toJson();
    return r;
}

// The success code and message come first, and each member of `members` is then set on the answer
// in order.
DemoResponse DemoResponse::ok(Value members) {
    Value answer = Value::object({{"rcd", "R0001"}, {"rmg", "成功"}});
    for (const auto& [k, v] : members.members()) answer.set(k, v);
    return json(answer);
}

// The status is left at its default, so a refusal is told to the app by the code in the body, not
// by HTTP. pastRange() is the one here that sets 500.
DemoResponse DemoResponse::refuse(const std::string& code, const std::string& message) {
    return json(Value::object({{"rcd", code}, {"rmg", message}}));
}

DemoResponse DemoResponse::sessionLost() { return refuse("U0000", "登录已失效,请重新登录"); }

// Answered when a sum would leave what DemoMoney can hold; the state is not changed for it.
DemoResponse DemoResponse::pastRange() {
    DemoResponse r = refuse("E500", "service error: a sum past the range of the demo's money");
    r.status = 500;
    return r;
}

DemoResponse DemoResponse::raw(int status, std::string contentType, std::string body) {
    DemoResponse r;
    r.status = status;
    r.contentType = std::move(contentType);
    r.body = std::move(body);
    return r;
}

// ---- the world

DemoUser* DemoState::userByToken(const std::string& token) {
    // Calls the const lookup and casts away const, which is sound because this overload is reached
    // only through a non-const DemoState.
    return const_cast<DemoUser*>(std::as_const(*this).userByToken(token));
}

const DemoUser* DemoState::userByToken(const std::string& token) const {
    // An empty token, or the text "(null)", is treated as no session before any lookup. A session
    // whose phone no longer has a user also gives nullptr.
    if (token.empty() || token == "(null)") return nullptr;
    auto it = sessions.find(token);
    return it == sessions.end() ? nullptr : userByPhone(it->second);
}

DemoUser* DemoState::userByPhone(const std::string& phone) {
    return const_cast<DemoUser*>(std::as_const(*this).userByPhone(phone));
}

const DemoUser* DemoState::userByPhone(const std::string& phone) const {
    auto it = users.find(phone);
    return it == users.end() ? nullptr : &it->second;
}

// False once nextUserId reaches INT_MAX, which is where restore() and addUser() hold it.
bool DemoState::idsLeft() const { return nextUserId < std::numeric_limits<int>::max(); }

// A phone that is already registered gives back that user unchanged, and the password given is not
// applied. For a new one with nextUserId 1001, the user gets id "1001" and invite code "TG1001",
// and the next id becomes 1002.
DemoUser& DemoState::addUser(const std::string& phone, const std::string& password) {
    if (auto* existing = userByPhone(phone)) return *existing;
    DemoUser u;
    // Past the last id (callers ask idsLeft() first) the last one would repeat
    // rather than pass int.
    u.userId = std::to_string(nextUserId);
    if (idsLeft()) ++nextUserId;
    u.phone = phone;
    u.password = password;
    u.inviteCode = "TG" + u.userId;
    u.extra.set("registerTime", static_cast<long long>(now()));
    // The change is marked before the user goes in, so the request that registered it is the one
    // that saves it.
    changed();
    return users.emplace(phone, std::move(u)).first->second;
}

// A new random token is drawn for as long as it matches an open session, so one token never names
// two phones. One phone may hold several sessions at once.
std::string DemoState::openSession(const std::string& phone) {
    std::string token;
    do token = Crypto::hex(randomBytes(16));
    while (sessions.count(token));
    sessions[token] = phone;
    changed();
    return token;
}

// Marks a change only when a session was actually removed, so closing an unknown token causes no
// save.
void DemoState::closeSession(const std::string& token) {
    if (sessions.erase(token) > 0) changed();
}

std::string DemoState::sendSmsCode(const std::string& phone) {
    // A sample service sends no SMS: the code is always the same one, which the
    // README gives, so that a person or a script registers without reading a log.
    smsCodes[phone] = kSmsCode;
    // Goes to the operator's log, which is how the code is seen when SMS delivery is asked for.
    log("SMS code for " + phone + ": " + kSmsCode);
    return kSmsCode;
}

// Only the refusal; the caller returns it when checkLoginPassword() reports the lock.
DemoResponse DemoState::loginPasswordLocked() { return DemoResponse::refuse("M0040", "密码错误次数过多,请通过“忘记密码”重置"); }

DemoResponse DemoState::payPasswordLocked() {
    return DemoResponse::refuse("M0041", "交易密码错误次数过多,请在账户设置的“修改交易密码”中通过“忘记交易密码”重置");
}

namespace {
// A guess against a count: nothing when right (the count starts again), else
// the wrong answer, or `locked` once the count reaches the limit. A locked
// password is refused before it is compared: the right one too.
std::optional<DemoResponse> counted(DemoState& state, int& fails, bool right, const DemoResponse& wrong,
                                    const DemoResponse& locked) {
    // The check on the lock comes before the comparison, so a locked count stays locked until
    // setLoginPassword() or setPayPassword() sets it back to 0. With a limit of N, the Nth wrong
    // guess already answers `locked` rather than `wrong`. changed() is called only when the count
    // moves.
    if (fails >= DemoState::kMaxWrongPasswords) return locked;
    if (right) {
        if (fails != 0) {
            fails = 0;
            state.changed();
        }
        return std::nullopt;
    }
    ++fails;
    state.changed();
    return fails >= DemoState::kMaxWrongPasswords ? locked : wrong;
}
}  // namespace

// An empty guess is never right, even against an empty stored password.
std::optional<DemoResponse> DemoState::checkLoginPassword(DemoUser& user, const std::string& given, const DemoResponse& wrong) {
    return counted(*this, user.loginFails, !given.empty() && given == user.password, wrong, loginPasswordLocked());
}

// With no pay password set yet, `firstMaySet` lets the caller take the guess as the first one;
// nothing is counted and nullopt comes back. Otherwise the answer is M0004. Past that point the
// stored password is not empty, so an empty guess counts as wrong.
std::optional<DemoResponse> DemoState::checkPayPassword(DemoUser& user, const std::string& given, const PayCheck& how) {
    if (user.payPassword.empty())
        return how.firstMaySet ? std::nullopt : std::optional(DemoResponse::refuse("M0004", "请先设置交易密码"));
    return counted(*this, user.payFails, given == user.payPassword, how.wrong, payPasswordLocked());
}

// The fixed text ends with "再", and `then` finishes the sentence with what the member should do
// next.
DemoResponse DemoState::wrongPayPasswordOfLongForm(const std::string& code, const std::string& then) {
    return DemoResponse::refuse(code, "交易密码错误,请输入您已设置的交易密码。如您的交易密码不是8-20个字符,"
                                      "请先在账户设置的“修改交易密码”中用原交易密码改为8-20个字符,再" +
                                          then);
}

// Closes every session of this user except `keepToken`, so other devices must log in again.
// loginFails goes back to 0, which opens a login that was locked.
void DemoState::setLoginPassword(DemoUser& user, const std::string& password, const std::string& keepToken) {
    user.password = password;
    user.loginFails = 0;
    for (auto it = sessions.begin(); it != sessions.end();) {
        if (it->second == user.phone && it->first != keepToken) it = sessions.erase(it);
        else ++it;
    }
    // The older transaction-password recovery's grant goes with its session.
    if (user.extra["safePwdReset"].isString() && !sessions.count(user.extra["safePwdReset"].rawString()))
        user.extra.remove("safePwdReset");
    changed();
}

// A new pay password also ends a lock on the pay password.
void DemoState::setPayPassword(DemoUser& user, const std::string& password) {
    user.payPassword = password;
    user.payFails = 0;
    changed();
}

// The checks run in order: an amount that can be read (M0021), at least 100 cents (M0020), at most
// 500000000 cents (M0022), then the account total after the top-up (M0024). An amount read as 50
// cents stops at M0020. `cents` holds the amount read whenever reading it succeeded.
std::optional<DemoResponse> DemoState::refuseTopUpAmount(const DemoUser& user, const std::string& typed, DemoMoney::Cents& cents) {
    constexpr Cents kMinimum = 100;        // one yuan
    constexpr Cents kMaximum = 500000000;  // five million yuan
    if (!DemoMoney::amount(typed, cents)) return DemoResponse::refuse("M0021", "请输入正确的充值金额");
    if (cents < kMinimum) return DemoResponse::refuse("M0020", "充值金额不能低于1元");
    if (cents > kMaximum) return DemoResponse::refuse("M0022", "单笔充值金额不能超过500万元");
    // The balance, frozen money and money to come, plus the top-up, must all stay within
    // DemoMoney's range. The total is only checked here, not kept.
    if (Cents total = 0; !totalOf(user, total) || !DemoMoney::add(total, cents, total))
        return DemoResponse::refuse("M0024", "充值后账户金额超出上限");
    return std::nullopt;
}

// The result is cached under its name, a missing file or one that is not JSON included, as an
// empty Value. Each file is therefore read at most once, until seedAsOf() clears the cache.
const Value& DemoState::data(const std::string& name) const {
    static const Value absent;
    // Only plain names: the data folder is all a request may read.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return absent;
    auto it = data_.find(name);
    if (it != data_.end()) return it->second;
    Value parsed;
    // The name has been checked above to be plain, so the file read is always directly inside
    // dataDir.
    std::ifstream in(dataDir + "/" + name + ".json", std::ios::binary);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        bool ok = false;
        parsed = Value::parse(text.str(), &ok);
        if (!ok) {
            log("data/" + name + ".json is not JSON; ignored");
            parsed = Value();
        }
    }
    return data_.emplace(name, std::move(parsed)).first->second;
}

Value* DemoState::product(const std::string& id) {
    return const_cast<Value*>(std::as_const(*this).product(id));
}

// A linear search in which the first product whose "id" reads as `id` wins. An empty id finds
// nothing.
const Value* DemoState::product(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (const auto& p : products)
        if (p["id"].stringValue() == id) return &p;
    return nullptr;
}

double DemoState::now() const {
    // A set clock takes the place of the system time, which lets callers fix "now". Both give
    // milliseconds since 1970.
    if (clock) return clock();
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

Value DemoState::dated(const Value& record, double today) {
    // Anything that is not an object comes back as it is.
    if (!record.isObject()) return record;
    static const std::string suffix = "InDays";
    Value out = Value::object();
    for (const auto& [key, value] : record.members()) {
        // Only a key longer than "InDays" that ends with it and holds a number is changed, so a
        // key that is exactly "InDays" stays. For example, "endTimeInDays": 30 becomes "endTime" =
        // today + 30 days, rounded to the nearest whole minute. A non-number keeps its original
        // key.
        if (key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0 && value.isNumber()) {
            const double at = today + value.doubleValue() * kDayMillis;
            out.set(key.substr(0, key.size() - suffix.size()), static_cast<long long>(std::llround(at / 60000.0) * 60000));
        } else {
            out.set(key, value);
        }
    }
    return out;
}

bool DemoState::planOf(const Value& product, Cents principal, std::vector<Instalment>& plan) {
    // Total interest is principal × apr% × days / 360. With 1,000,000 cents at apr 12 over 90
    // days, that is 30,000 cents. When styleName holds the monthly marker, there is one period per
    // 30 days begun (90 days gives 3 periods); otherwise there is one period.
    const double apr = product["apr"].doubleValue();
    const long long days = std::max(1LL, product["timeLimit"].longLongValue());
    const bool monthly = product["styleName"].stringValue().find("按月") != std::string::npos;
    const long long periods = monthly ? std::max(1LL, (days + 29) / 30) : 1;
    Cents interestCents = 0;
    // A product whose interest would leave DemoMoney's range, or come out below zero (a negative
    // apr), gives no plan, and `plan` is left as it was.
    if (!DemoMoney::ofDouble(static_cast<double>(principal) * apr / 100 * static_cast<double>(days) / 360, interestCents) ||
        interestCents < 0)
        return false;
    plan.clear();
    Cents interestSoFar = 0;
    for (long long n = 1; n <= periods; ++n) {
        const bool last = n == periods;
        // Each period before the last takes total/periods rounded half up, and the last takes what
        // remains, so the parts always add up to the total. For 10,001 over 3 periods: 3,334,
        // 3,334 and 3,333.
        const Cents interest = last ? interestCents - interestSoFar : interestCents / periods + (interestCents % periods * 2 >= periods ? 1 : 0);
        interestSoFar += interest;
        // Period n falls due on day n×30, and the last on the product's own day count. All of the
        // principal comes back in the last period.
        plan.push_back({n, last ? days : n * 30, last ? principal : 0, interest});
    }
    return true;
}

// Each instalment becomes a repayment record with status 0, due `start` plus its day in
// milliseconds. passTime() pays these out once due.
void DemoState::addInstalments(DemoUser& user, const Value& product, const std::vector<Instalment>& plan, double start) {
    for (const auto& i : plan)
        user.repayments.push_back(Value::object({
            {"repaymentDate", static_cast<long long>(start + static_cast<double>(i.day) * kDayMillis)},
            {"periods", static_cast<long long>(plan.size())},
            {"repaymentPeriods", i.number},
            {"borrowName", product["name"]},
            {"waitTotal", DemoMoney::text(i.capital + i.interest)},
            {"waitInterest", DemoMoney::text(i.interest)},
            {"repaymentStatus", 0},
        }));
}

// Sum keeps a record of leaving the range; `total` is set even then, and only the return value
// tells whether it is right.
bool DemoState::totalOf(const DemoUser& user, Cents& total) {
    DemoMoney::Sum sum;
    sum += user.balance;
    sum += user.frozen;
    sum += user.collectMoney;
    total = sum.cents();
    return !sum.past();
}

// Records the user's balances as they stand, so callers apply the money movement first (passTime()
// does). A total that is past the range is written as it is, because totalOf()'s result is not
// looked at here.
Value DemoState::fundRecord(const DemoUser& user, double at, Cents money, const std::string& remark, const std::string& kind,
                            int sign, Cents capital, Cents interest) {
    Cents total = 0;
    totalOf(user, total);
    return Value::object({
        {"ableMoney", DemoMoney::text(user.balance)},
        {"investorCollectionCapital", DemoMoney::text(capital)},
        {"investorCollectionInterest", DemoMoney::text(interest)},
        {"createDate", static_cast<long long>(at)},
        {"money", DemoMoney::text(money)},
        {"remark", remark},
        {"total", DemoMoney::text(total)},
        {"typeShow", kind},
        {"unableMoney", DemoMoney::text(user.frozen)},
        {"sign", sign},
    });
}

bool DemoState::passTime() {
    // One `now` is used for the whole pass, so every step judges "due" against the same moment.
    // The result says whether anything changed.
    const double t = now();
    bool changed = false;
    for (auto& [phone, u] : users) {
        // Instalments due, oldest first, so that the fund records keep their order.
        std::vector<Value*> due;
        // Pointers into u.repayments, which nothing in this loop grows; fund records go to another
        // list.
        for (auto& r : u.repayments)
            if (r["repaymentStatus"].intValue() == 0 && r["repaymentDate"].doubleValue() <= t) due.push_back(&r);
        // A stable sort, so instalments due at the same moment keep the order of the list.
        std::stable_sort(due.begin(), due.end(), [](const Value* a, const Value* b) {
            return (*a)["repaymentDate"].doubleValue() < (*b)["repaymentDate"].doubleValue();
        });
        for (Value* r : due) {
            const Cents total = DemoMoney::of((*r)["waitTotal"]);
            const Cents interest = DemoMoney::of((*r)["waitInterest"]);
            // Money moves from to come to the balance; one that would leave the range
            // of the demo's money stays to come (the state holds nothing past it).
            Cents balance = 0, toCome = 0, earned = 0;
            // All three new sums are computed before any is applied, so an instalment that cannot
            // be paid is left whole, still status 0, and is tried again at the next pass.
            if (!DemoMoney::add(u.balance, total, balance) || !DemoMoney::add(u.collectMoney, -total, toCome) ||
                !DemoMoney::add(u.earned, interest, earned))
                continue;
            r->set("repaymentStatus", 1);
            changed = true;
            u.balance = balance;
            u.collectMoney = toCome;
            u.earned = earned;
            // The fund record is dated at the due date, not at `t`, so a pass made late still
            // shows when the money was due.
            u.funds.push_back(fundRecord(u, (*r)["repaymentDate"].doubleValue(), total,
                                         (*r)["borrowName"].stringValue() + " 第" + (*r)["repaymentPeriods"].stringValue() + "期回款",
                                         "回款", 1));
            log("instalment " + (*r)["repaymentPeriods"].stringValue() + " of " + (*r)["borrowName"].stringValue() +
                " paid to user " + u.userId);
        }
        // Withdrawals the bank has paid out by now.
        for (auto& c : u.cashes) {
            // A withdrawal with status 0 settles kWithdrawalSettleMillis after it was made. Its
            // rechargeDate is that moment, even when the pass comes later.
            const double paid = c["createDate"].doubleValue() + kWithdrawalSettleMillis;
            if (c["status"].intValue() != 0 || paid > t) continue;
            c.set("status", 1);
            c.set("statusShow", "提现成功");
            changed = true;
            c.set("rechargeDate", static_cast<long long>(paid));
            log("withdrawal of " + c["money"].stringValue() + " paid out to user " + u.userId);
        }
        // Red packets whose validity ended.
        for (auto& h : u.hongbao) {
            // Only an open packet (status 0) whose end time has passed is switched, to 2. Used and
            // expired packets are left alone.
            if (h["status"].intValue() != 0 || hongbaoStatus(h, t) != 2) continue;
            h.set("status", 2);
            changed = true;
            log("red packet " + h["hbNo"].stringValue() + " of user " + u.userId + " expired");
        }
    }
    // Open projects stay open: a window that ended is followed by the next one of
    // the same length ("validTime" then counts the days of all of them).
    for (auto& p : products) {
        // Only a project that is raising, has an overDate and has reached it is moved on.
        if (p["showBorrowStatus"].stringValue() != "募集中" || !p.has("overDate") || p["overDate"].doubleValue() > t) continue;
        const long long window = std::max(1LL, p["validTime"].longLongValue());
        const double published = p["verifyTime"].doubleValue();
        // Counts on from the window length already reached. For example, with validTime 10,
        // overDate = published + 10 days and t = published + 25 days, the loop goes 10 → 20 → 30,
        // giving overDate = published + 30 days and validTime "30".
        long long days = std::max(window, static_cast<long long>(std::llround((p["overDate"].doubleValue() - published) / kDayMillis)));
        while (published + static_cast<double>(days) * kDayMillis <= t) days += window;
        p.set("overDate", static_cast<long long>(published + static_cast<double>(days) * kDayMillis));
        // validTime is written back as text.
        p.set("validTime", std::to_string(days));
        changed = true;
    }
    // `this->` is needed because the local flag named `changed` hides the member function.
    if (changed) this->changed();
    return changed;
}

// An open packet whose endTime has passed reads as 2, while its stored status stays 0 until
// passTime() writes it. 1 stays 1, and any status other than 0 or 1 reads as 2.
int DemoState::hongbaoStatus(const Value& packet, double now) {
    const int status = packet["status"].intValue();
    if (status == 0 && packet.has("endTime") && packet["endTime"].doubleValue() <= now) return 2;
    return status == 0 || status == 1 ? status : 2;
}

bool DemoState::hongbaoFitsTerm(const Value& packet, long long termDays) {
    // Both limits count as inside. A packet with no limitEnd fits any term from limitStart upward.
    if (termDays < packet["limitStart"].longLongValue()) return false;
    return !packet.has("limitEnd") || termDays <= packet["limitEnd"].longLongValue();
}

void DemoState::grantWelcomeHongbao(DemoUser& user, double at) {
    struct Packet {
        int money, limitStart, limitEnd;
    };
    // 88 yuan in four packets: the smaller ones for shorter projects.
    static const Packet packets[] = {{8, 0, 360}, {10, 30, 360}, {20, 90, 720}, {50, 180, 720}};
    long long number = 0;
    // New numbers go on from the highest hbNo the user holds, so they never repeat one in the
    // list.
    for (const auto& h : user.hongbao) number = std::max(number, h["hbNo"].longLongValue());
    // Each packet lasts 30 days from `at`, and the four hold 8 + 10 + 20 + 50 = 88.
    for (const auto& p : packets) {
        user.hongbao.push_back(Value::object({
            {"hbNo", ++number},
            {"money", std::to_string(p.money)},
            {"status", 0},
            {"sourceString", "注册红包"},
            {"isPc", 1},
            {"isApp", 1},
            {"limitStart", p.limitStart},
            {"limitEnd", p.limitEnd},
            {"createDate", static_cast<long long>(at)},
            {"endTime", static_cast<long long>(at + 30 * kDayMillis)},
        }));
    }
}

// Seeds as of now() rounded down to a whole multiple of kDayMillis, so sample dates fall on day
// boundaries.
void DemoState::seed() { seedAsOf(std::floor(now() / kDayMillis) * kDayMillis); }

void DemoState::seedAsOf(double today) {
    // Everything is rebuilt from nothing, including the data cache, so the sample files are read
    // afresh. changed() is marked first so that the rebuilt world gets saved.
    changed();
    users.clear();
    sessions.clear();
    smsCodes.clear();
    data_.clear();
    // The demo user takes id 1001 from here. The newcomer is given 1000 directly, and
    // registrations go on from 1002.
    nextUserId = 1001;

    products.clear();
    const Value& list = data("products");
    // products.json may be a bare array or an object holding "products". Anything else gives no
    // products.
    const Value& listed = list.isArray() ? list : list["products"];
    if (listed.isArray())
        for (const auto& p : listed.elements()) {
            // Raising ends its window ("validTime", days) after the project was published.
            Value product = dated(p, today);
            // A missing overDate is worked out as verifyTime plus validTime days, at least one
            // day. A product without verifyTime keeps none.
            if (!product.has("overDate") && product.has("verifyTime"))
                product.set("overDate", static_cast<long long>(product["verifyTime"].doubleValue() +
                                                               std::max(1.0, product["validTime"].doubleValue()) * kDayMillis));
            products.push_back(std::move(product));
        }

    const Value& d = data("demo-user");
    // addUser() gives this user id "1001" and moves nextUserId to 1002.
    DemoUser& u = addUser(kDemoPhone, kDemoPassword);
    u.payPassword = kDemoPayPassword;
    u.realStatus = 1;
    u.bankBound = true;
    // 5,000,000 cents, in the same cents as every Cents field.
    u.balance = 5000000;
    u.realName = takeText(d, "realName", "王小明");
    u.idCard = takeText(d, "idCard", "110101199001011234");
    u.bankName = takeText(d, "bankName", "中国建设银行");
    u.cardNo = takeText(d, "cardNo", "6217000010001234567");
    u.frozen = DemoMoney::of(d["frozen"]);
    u.avatar = takeText(d, "avatar", "upload/avatar/demo.png");
    u.inviteCode = takeText(d, "inviteCode", u.inviteCode);
    u.autoInvest = d["autoInvest"].boolValue();
    u.autoInvestMax = DemoMoney::of(d["autoInvestMax"]);
    auto take = [&](const char* key, std::vector<Value>& into) {
        takeList(d, key, into);
        // Each record has its "...InDays" members turned into dates, like the products.
        for (auto& record : into) record = dated(record, today);
    };
    take("investments", u.investments);
    take("funds", u.funds);
    take("recharges", u.recharges);
    take("cashes", u.cashes);
    take("repayments", u.repayments);
    take("hongbao", u.hongbao);
    take("awards", u.awards);
    take("friends", u.friends);
    if (d["extra"].isObject()) u.extra = d["extra"];
    // A member for over a year, before its first top-up.
    if (!u.extra.has("registerTime")) u.extra.set("registerTime", static_cast<long long>(today - 400 * kDayMillis + 9 * 3600 * 1000.0));
    // The money to come and the interest received follow from the instalments.
    DemoMoney::Sum toCome, interest;
    // Unpaid instalments add up to the money to come, and paid ones give the interest received.
    // The sums are taken as they come out, even past the range.
    for (const auto& r : u.repayments) {
        if (r["repaymentStatus"].intValue() == 0) toCome += DemoMoney::of(r["waitTotal"]);
        else interest += DemoMoney::of(r["waitInterest"]);
    }
    u.collectMoney = toCome.cents();
    u.earned = interest.cents();

    // A newcomer: registered, not yet verified, no card, nothing invested; the
    // verification and the card binding open for this one. Numbered below the
    // demo user, so that registered users still count on from it.
    DemoUser newcomer;
    // Built directly rather than through addUser(), so nextUserId does not move. The newcomer has
    // no pay password, no verification and no bound card.
    newcomer.userId = "1000";
    newcomer.phone = kNewcomerPhone;
    newcomer.password = kDemoPassword;
    newcomer.inviteCode = "TG1000";
    newcomer.extra.set("registerTime", static_cast<long long>(today - 2 * kDayMillis + 9 * 3600 * 1000.0));
    // Registered two days ago, with the registration offer's red packets of then.
    grantWelcomeHongbao(newcomer, today - 2 * kDayMillis + 9 * 3600 * 1000.0);
    users.emplace(newcomer.phone, std::move(newcomer));
}

// ---- routing

void DemoRouter::addHandler(const std::string& method, const std::string& path, bool prefix, DemoHandler h) {
    // An empty reader marks the route as one that may change the state.
    routes_.push_back(Route{method, path, prefix, std::move(h), {}});
}

void DemoRouter::addReader(const std::string& method, const std::string& path, bool prefix, DemoReader r) {
    // The reader is kept both ways: wrapped as a handler with a const state, so every route can be
    // called alike, and as itself, so find() can report that the route only reads.
    DemoHandler calling = [r](const DemoRequest& req, DemoState& state) { return r(req, std::as_const(state)); };
    routes_.push_back(Route{method, path, prefix, std::move(calling), std::move(r)});
}

const DemoRouter::Route* DemoRouter::route(const std::string& method, const std::string& path) const {
    auto methodMatches = [&](const Route& r) { return r.method == "*" || r.method == method; };
    // An exact path wins; among several, the one added last (a group may override another).
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it)
        if (!it->prefix && methodMatches(*it) && it->path == path) return &*it;
    // Then the longest prefix.
    const Route* best = nullptr;
    // `>=` lets a later prefix of equal length win, the same as for exact routes. For
    // "/user/info", a "/user/" prefix wins over "/user".
    for (const auto& r : routes_)
        if (r.prefix && methodMatches(r) && startsWith(path, r.path) && (!best || r.path.size() >= best->path.size()))
            best = &r;
    return best;
}

const DemoHandler* DemoRouter::find(const std::string& method, const std::string& path, bool* readsOnly) const {
    const Route* r = route(method, path);
    // With no route at all, *readsOnly is false.
    if (readsOnly) *readsOnly = r && r->reader;
    return r ? &r->handler : nullptr;
}

const DemoReader* DemoRouter::findReader(const std::string& method, const std::string& path) const {
    const Route* r = route(method, path);
    return r && r->reader ? &r->reader : nullptr;
}

// Routes are listed in the order they were added, with whether each is a reader.
std::vector<DemoRouter::Listed> DemoRouter::list() const {
    std::vector<Listed> out;
    for (const auto& r : routes_) out.push_back({r.method, r.path, r.prefix, static_cast<bool>(r.reader)});
    return out;
}

// ---- saving and restoring

namespace {

// Where a saved member of a user lives in DemoUser; its kind in the state follows
// from the type (texts, whole numbers, flags, money, lists of records, an object).
using Field = std::variant<std::string DemoUser::*, int DemoUser::*, bool DemoUser::*, Cents DemoUser::*,
                           std::vector<Value> DemoUser::*, Value DemoUser::*>;
// One entry per saved member. `least` and `most` are looked at only for int members.
struct UserMember {
    const char* name;
    Field field;
    // A whole number's set: from `least` to `most` (a status, a count).
    int least = 0, most = 0;
    // Saved only when not 0, and 0 when absent: a state saved before it was kept
    // loads, and the print of the sample data stays as it was.
    bool optional = false;
};
// Every member of a saved user, in the order the state file writes them: the one
// list that saving, checking and restoring a user go by.
const UserMember kUserMembers[] = {
    {"userId", &DemoUser::userId},           {"phone", &DemoUser::phone},
    {"password", &DemoUser::password},       {"payPassword", &DemoUser::payPassword},
    {"realName", &DemoUser::realName},       {"idCard", &DemoUser::idCard},
    {"realStatus", &DemoUser::realStatus, 0, 1}, {"bankBound", &DemoUser::bankBound},
    {"bankName", &DemoUser::bankName},       {"cardNo", &DemoUser::cardNo},
    {"balance", &DemoUser::balance},         {"frozen", &DemoUser::frozen},
    {"collectMoney", &DemoUser::collectMoney}, {"earned", &DemoUser::earned},
    {"avatar", &DemoUser::avatar},           {"inviteCode", &DemoUser::inviteCode},
    {"autoInvest", &DemoUser::autoInvest},   {"autoInvestMax", &DemoUser::autoInvestMax},
    {"investments", &DemoUser::investments}, {"funds", &DemoUser::funds},
    {"recharges", &DemoUser::recharges},     {"cashes", &DemoUser::cashes},
    {"repayments", &DemoUser::repayments},   {"hongbao", &DemoUser::hongbao},
    {"awards", &DemoUser::awards},           {"friends", &DemoUser::friends},
    {"extra", &DemoUser::extra},
    {"loginFails", &DemoUser::loginFails, 0, DemoState::kMaxWrongPasswords, true},
    {"payFails", &DemoUser::payFails, 0, DemoState::kMaxWrongPasswords, true},
};

// Ids must fit an int because the app reads them as one.
constexpr long long kMaxId = std::numeric_limits<int>::max();

// An id the app reads as an int: a whole number from `least` to kMaxId, as a
// JSON number or (`textToo`) a text of digits.
bool isId(const Value& v, long long least, bool textToo) {
    // A text is limited to 10 digits before stoll, so stoll never overflows. "2147483648" passes
    // the length check and fails the range check; an 11-digit text fails at once.
    if (v.isInteger()) return v.rawInteger() >= least && v.rawInteger() <= kMaxId;
    if (!textToo || !v.isString()) return false;
    const std::string& t = v.rawString();
    if (t.empty() || t.size() > 10 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    const long long n = std::stoll(t);
    return n >= least && n <= kMaxId;
}

// Lets std::visit take one lambda per kind of member pointer.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// An empty array counts as a list of records.
bool isRecords(const Value& v) {
    return v.isArray() && std::all_of(v.elements().begin(), v.elements().end(), [](const Value& r) { return r.isObject(); });
}

// What a money figure is not, or "" for whole cents within the range.
std::string wrongMoney(const Value& v) {
    Cents cents = 0;
    switch (DemoMoney::figure(v, cents)) {
        case DemoMoney::Read::Amount: return cents < 0 ? " is below zero" : "";
        case DemoMoney::Read::NoAmount: return " is no amount of money";
        case DemoMoney::Read::Fraction: return " holds a fraction of a cent";
        case DemoMoney::Read::PastRange: return " is past the range of the demo's money";
    }
    return " is no amount of money";
}

// What a saved member is not, or "".
std::string wrongMember(const Value& v, const UserMember& m) {
    // Picks the check by the kind of the member's field. For example, realStatus 2 reads as
    // outside its set, 0 to 1.
    return std::visit(Overloaded{
                          [&](std::string DemoUser::*) { return std::string(v.isString() ? "" : " is not a text"); },
                          [&](int DemoUser::*) {
                              if (!v.isInteger()) return std::string(" is not a whole number");
                              if (v.rawInteger() < m.least || v.rawInteger() > m.most)
                                  return " is outside its set (" + std::to_string(m.least) + " to " + std::to_string(m.most) + ")";
                              return std::string();
                          },
                          [&](bool DemoUser::*) { return std::string(v.isBool() ? "" : " is not true or false"); },
                          [&](Cents DemoUser::*) { return wrongMoney(v); },
                          [&](std::vector<Value> DemoUser::*) { return std::string(isRecords(v) ? "" : " is not a list of records"); },
                          [&](Value DemoUser::*) { return std::string(v.isObject() ? "" : " is not an object"); },
                      },
                      m.field);
}

// Money goes out through DemoMoney::number(); each other kind goes out as its own JSON kind.
Value saved(const DemoUser& u, const Field& field) {
    return std::visit(Overloaded{
                          [&](std::string DemoUser::*f) { return Value(u.*f); },
                          [&](int DemoUser::*f) { return Value(u.*f); },
                          [&](bool DemoUser::*f) { return Value(u.*f); },
                          [&](Cents DemoUser::*f) { return DemoMoney::number(u.*f); },
                          [&](std::vector<Value> DemoUser::*f) { return Value::array(u.*f); },
                          [&](Value DemoUser::*f) { return u.*f; },
                      },
                      field);
}

// A member checked by wrongMember() into its place.
void restored(DemoUser& u, const Field& field, const Value& v) {
    // Uses the raw readers with no check of their own, so it relies on unusable() having passed
    // the whole snapshot first.
    std::visit(Overloaded{
                   [&](std::string DemoUser::*f) { u.*f = v.rawString(); },
                   [&](int DemoUser::*f) { u.*f = v.intValue(); },
                   [&](bool DemoUser::*f) { u.*f = v.rawBool(); },
                   [&](Cents DemoUser::*f) { u.*f = DemoMoney::of(v); },
                   [&](std::vector<Value> DemoUser::*f) { u.*f = v.elements(); },
                   [&](Value DemoUser::*f) { u.*f = v; },
               },
               field);
}

// The figures the service reads of records and products, by their kinds: read
// with a zero for a figure of the wrong kind, a balance or a sum would be wrong.
// Required are the money a record is about and the times a record falls due by
// (a withdrawal's, an instalment's); without another time a record has none.
// A Status is a whole number of its set; an Id one the app reads as an int.
enum class Kind { Whole, Money, MoneyOrNull, Time, Status, Id };
// `required` makes an absent field an error; a present field is always checked by its kind.
struct RecordField {
    const char* name;
    Kind kind;
    bool required;
    std::vector<long long> set = {};  // a Status's values
};
struct RecordList {
    const char* name;
    std::vector<RecordField> fields;
};
// Times are milliseconds since 1970, within some thirty thousand years of it.
constexpr double kMaxMillis = 1e15;

// Only the fields named here are checked; other members of a record pass as they are.
const RecordList kUserRecords[] = {
    {"investments",
     {{"tenderAccount", Kind::Money, true}, {"interest", Kind::Money, false}, {"borrowAccount", Kind::Money, false},
      {"createDate", Kind::Time, false}}},
    {"funds",
     {{"money", Kind::Money, true}, {"ableMoney", Kind::Money, false}, {"total", Kind::Money, false},
      {"unableMoney", Kind::Money, false}, {"investorCollectionCapital", Kind::Money, false},
      {"investorCollectionInterest", Kind::Money, false}, {"sign", Kind::Status, false, {1, -1}}, {"createDate", Kind::Time, false}}},
    {"recharges",
     {{"money", Kind::Money, true}, {"reward", Kind::Money, false}, {"status", Kind::Status, true, {0, 1, 2}}, {"createDate", Kind::Time, false}}},
    {"cashes",
     {{"money", Kind::Money, true}, {"fee", Kind::Money, false}, {"status", Kind::Status, true, {0, 1, 2, 3, 4}}, {"createDate", Kind::Time, true},
      {"rechargeDate", Kind::Time, false}}},
    {"repayments",
     {{"waitTotal", Kind::Money, true}, {"waitInterest", Kind::Money, true}, {"repaymentStatus", Kind::Status, true, {0, 1}},
      {"repaymentDate", Kind::Time, true}}},
    {"hongbao",
     {{"money", Kind::Money, true}, {"status", Kind::Status, true, {0, 1, 2}}, {"hbNo", Kind::Id, false}, {"endTime", Kind::Time, false}, {"createDate", Kind::Time, false},
      {"useDate", Kind::Time, false}, {"limitStart", Kind::Whole, false}, {"limitEnd", Kind::Whole, false}}},
    {"awards", {{"money", Kind::Money, true}, {"type", Kind::Whole, false}, {"createDate", Kind::Time, false}}},
    {"friends", {{"uadSumMoney", Kind::MoneyOrNull, false}, {"createDate", Kind::Time, false}}},
};
// Product ids may be numbers or digit texts, like the other Id fields.
const RecordList kProducts = {
    "products",
    {{"id", Kind::Id, false}, {"account", Kind::Money, true}, {"accountYes", Kind::Money, true}, {"balance", Kind::Money, true},
     {"lowestAccount", Kind::Money, true}, {"mostAccount", Kind::Money, false}, {"timeLimit", Kind::Whole, true},
     {"tenderSize", Kind::Whole, false}, {"verifyTime", Kind::Time, false}, {"overDate", Kind::Time, false}}};

std::string wrongField(const Value& v, const RecordField& f) {
    switch (f.kind) {
        // Whole numbers are not checked against a range; only Status and Id are.
        case Kind::Whole: return v.isInteger() ? "" : " is not a whole number";
        case Kind::Status:
            if (!v.isInteger()) return " is not a whole number";
            return std::find(f.set.begin(), f.set.end(), v.rawInteger()) != f.set.end() ? "" : " is outside its set";
        case Kind::Id: return isId(v, 0, true) ? "" : " is not an id (a whole number from 0 to 2147483647)";
        case Kind::MoneyOrNull:
            if (v.isNull()) return "";
            [[fallthrough]];
        case Kind::Money: return wrongMoney(v);
        case Kind::Time:
            // Bools are refused even when the Value reads them as numbers. Times must be finite
            // and within kMaxMillis of 1970.
            return v.isNumber() && !v.isBool() && std::isfinite(v.doubleValue()) && std::fabs(v.doubleValue()) <= kMaxMillis
                       ? ""
                       : " is not a time";
    }
    return "";
}

// What is wrong with the records of a list (`where` names it), or "".
std::string wrongRecords(const Value& list, const RecordList& rules, const std::string& where) {
    // Stops at the first problem and names it as where[i].field. An absent field that is not
    // required is skipped.
    const auto& records = list.elements();
    for (size_t i = 0; i < records.size(); ++i)
        for (const auto& f : rules.fields) {
            const Value& v = records[i][f.name];
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (v.isAbsent()) {
                if (f.required) return at + " has no \"" + f.name + "\"";
                continue;
            }
            if (const std::string wrong = wrongField(v, f); !wrong.empty()) return at + "." + f.name + wrong;
        }
    return "";
}

// The payment orders a user keeps: the gateway's ("payOrders": a top-up or a
// binding, paid or not, of an amount it settles) and the card kit's
// ("cardPayOrders"); each amount whole cents within the range, none below zero.
std::string wrongOrders(const Value& extra, const std::string& where) {
    // Either list may be absent; when present, it must be an object of orders.
    for (const char* key : {"payOrders", "cardPayOrders"}) {
        const Value& orders = extra[key];
        if (orders.isAbsent()) continue;
        const std::string at = where + ".extra." + key;
        if (!orders.isObject()) return at + " is not an object";
        for (const auto& [number, order] : orders.members()) {
            const Value& amount = order["amount"];
            // Each amount is whole cents from 0 to kMaxCents, and a figure in text is refused
            // here.
            if (!amount.isInteger() || amount.rawInteger() < 0 || amount.rawInteger() > DemoMoney::kMaxCents)
                return at + "." + number + ".amount is not a whole number of cents";
            // Only gateway orders carry a kind and a paid flag, so the card kit's orders skip
            // these checks.
            if (std::string(key) != "payOrders") continue;
            const Value& kind = order["kind"];
            if (!kind.isString() || (kind.rawString() != "recharge" && kind.rawString() != "bind"))
                return at + "." + number + ".kind is outside its set";
            if (!order["paid"].isBool()) return at + "." + number + ".paid is not true or false";
        }
    }
    return "";
}

// What keeps a snapshot from being restored whole, or "" when nothing does.
std::string unusable(const Value& s) {
    // Every check comes before anything is restored, and the first problem found is the one told.
    if (!s.isObject()) return "the state is no object";
    if (!isRecords(s["users"])) return "\"users\" is not a list of records";
    if (!isRecords(s["products"])) return "\"products\" is not a list of records";
    if (!s["sessions"].isObject()) return "\"sessions\" is not an object";
    // The type is checked before the range, so each gets its own message.
    if (s.has("nextUserId") && !s["nextUserId"].isInteger()) return "\"nextUserId\" is not a whole number";
    if (s.has("nextUserId") && !isId(s["nextUserId"], 1, false)) return "\"nextUserId\" is not an id (from 1 to 2147483647)";
    std::set<std::string> phones;
    const auto& users = s["users"].elements();
    for (size_t i = 0; i < users.size(); ++i) {
        const std::string where = "users[" + std::to_string(i) + "]";
        for (const auto& m : kUserMembers) {
            const Value& v = users[i][m.name];
            if (v.isAbsent()) {
                if (m.optional) continue;
                return where + " has no \"" + m.name + "\"";
            }
            if (const std::string wrong = wrongMember(v, m); !wrong.empty()) return where + "." + m.name + wrong;
        }
        // Both members are known to be texts here, because wrongMember() checked them above.
        if (users[i]["phone"].rawString().empty() || users[i]["userId"].rawString().empty())
            return where + " has an empty phone or user id";
        if (!isId(users[i]["userId"], 1, true)) return where + ".userId is not an id (from 1 to 2147483647)";
        // Users are keyed by phone, so a repeated phone would silently drop a user on restore.
        if (!phones.insert(users[i]["phone"].rawString()).second) return where + " repeats a phone number";
        // All its money together stays within the range too: every movement keeps it so.
        DemoMoney::Sum total;
        // Each part is in range on its own already; this checks their sum.
        for (const char* part : {"balance", "frozen", "collectMoney"}) total += DemoMoney::of(users[i][part]);
        if (total.past()) return where + "'s balance, frozen money and money to come are past the range of the demo's money";
        for (const auto& list : kUserRecords)
            if (const std::string wrong = wrongRecords(users[i][list.name], list, where + "." + list.name); !wrong.empty())
                return wrong;
        if (const std::string wrong = wrongOrders(users[i]["extra"], where); !wrong.empty()) return wrong;
    }
    if (const std::string wrong = wrongRecords(s["products"], kProducts, "products"); !wrong.empty()) return wrong;
    // Only the value's kind is checked. A session naming a phone with no user loads, and
    // userByToken() then finds no one.
    for (const auto& [token, phone] : s["sessions"].members())
        if (!phone.isString()) return "a session names no phone number";
    return "";
}

}  // namespace

// Users are written in the map's order, by phone. Every member comes in kUserMembers' order.
Value DemoState::snapshot() const {
    Value all = Value::array();
    for (const auto& [phone, u] : users) {
        Value::Members members;
        members.reserve(std::size(kUserMembers));
        for (const auto& m : kUserMembers) {
            Value v = saved(u, m.field);
            // Only the optional int members (the wrong-password counts) are left out, and only
            // when they are 0. loading treats absent as 0.
            if (!m.optional || v.intValue() != 0) members.emplace_back(m.name, std::move(v));
        }
        all.append(Value::object(std::move(members)));
    }
    Value tokens = Value::object();
    for (const auto& [token, phone] : sessions) tokens.set(token, phone);
    // nextUserId is saved as well, so ids given out before the save are not given again after a
    // restart.
    return Value::object({{"users", all}, {"sessions", tokens}, {"products", Value::array(products)}, {"nextUserId", nextUserId}});
}

bool DemoState::restore(const Value& s, std::string* why) {
    // A snapshot that is refused leaves the current world untouched. Restoring is all or nothing.
    if (const std::string wrong = unusable(s); !wrong.empty()) {
        if (why) *why = wrong;
        return false;
    }
    std::map<std::string, DemoUser> restoredUsers;
    for (const auto& v : s["users"].elements()) {
        DemoUser u;
        for (const auto& m : kUserMembers)
            if (!v[m.name].isAbsent()) restored(u, m.field, v[m.name]);
        std::string phone = u.phone;
        // Phones are known to be unique, so no user is overwritten here.
        restoredUsers[phone] = std::move(u);
    }
    users = std::move(restoredUsers);
    sessions.clear();
    // The values are known to be texts, checked by unusable().
    for (const auto& [token, phone] : s["sessions"].members()) sessions[token] = phone.stringValue();
    products = s["products"].elements();
    // Ids are checked within int: the next one is worked out past it and held at
    // its end (idsLeft() then refuses a registration).
    long long next = std::max<long long>(nextUserId, s["nextUserId"].longLongValue());
    // The next id is the highest of the current one, the saved one and every user id plus one. A
    // saved 1005 with a user 1007 gives 1008.
    for (const auto& [phone, u] : users) next = std::max(next, leadingInteger(u.userId) + 1);
    // Held at INT_MAX, so idsLeft() then turns registrations away instead of overflowing.
    nextUserId = static_cast<int>(std::min(next, kMaxId));
    // Marks the restored world as changed, so the next save writes it back out.
    changed();
    return true;
}

bool DemoState::saveFile(const std::string& path, const std::string& seed, std::string* error) const {
    // Takes a fresh snapshot under the caller's lock; the static overload can write a snapshot
    // text taken earlier.
    return saveFile(path, seed, snapshot().toJson(), error);
}

bool DemoState::saveFile(const std::string& path, const std::string& seed, const std::string& snapshotJson,
                         std::string* error, Paths::Durability durability) {
    // The file holds the seed next to the state; loadFile() compares the seed before restoring
    // anything.
    const std::string text = "{\"seed\":" + Value(seed).toJson() + ",\"state\":" + snapshotJson + "}";
    // The write is atomic, so a kill part of the way through leaves the previous file rather than
    // half of a new one.
    return Paths::writeFileAtomically(path, text, error, durability);
}

DemoState::Loaded DemoState::loadFile(const std::string& path, const std::string& seed, std::string* note) {
    // Every outcome except Missing and Restored writes a note for the log.
    auto tell = [&](Loaded what, const std::string& why) {
        if (note) *note = why;
        return what;
    };
    const Paths::StoredFile file = Paths::readStoredFile(path);
    using Status = Paths::StoredFile::Status;
    if (file.status == Status::Missing) return tell(Loaded::Missing, "");
    bool json = false;
    // A file that was not read is never parsed, so `json` stays false and it goes down the damaged
    // path.
    const Value saved = file.status == Status::Read ? Value::parse(file.bytes, &json) : Value();
    if (!json) {
        // Either way the next save would replace it: it is kept beside it for a look.
        std::string what;
        if (file.status == Status::Read)
            what = path + " is damaged (" + (file.bytes.empty() ? std::string("empty") : "cut short or not JSON") + ", " +
                   std::to_string(file.bytes.size()) + " bytes)";
        else if (file.status == Status::Unusable)
            what = path + " is " + file.reason;
        else
            what = "cannot read " + path + ": " + file.reason;
        // The file is moved aside before the fresh state's first save can write over it. The text
        // keepAside() returns is added to the note when it is not empty.
        const std::string kept = Paths::keepAside(path);
        return tell(file.status == Status::Unreadable ? Loaded::Unreadable : Loaded::Damaged,
                    what + (kept.empty() ? "" : "; " + kept) + "; starting afresh");
    }
    // JSON that is no state to restore: read as nothing it would be lost at the
    // next save, so it is kept aside as a damaged file is, and told why.
    auto noState = [&](const std::string& why) {
        const std::string kept = Paths::keepAside(path);
        return tell(Loaded::NoState, path + " is damaged (JSON but no usable state: " + why + ")" +
                                         (kept.empty() ? "" : "; " + kept) + "; starting afresh");
    };
    // A wrapper without a seed text or without a state object is JSON but no state, and goes aside
    // like a damaged file.
    if (!saved.isObject() || !saved["seed"].isString()) return noState("no \"seed\"");
    if (!saved["state"].isObject()) return noState("\"state\" is no object");
    // A matching seed is the only thing that lets restore() run.
    if (saved["seed"].rawString() != seed) {
        // A state of other sample data cannot be used, and a fresh one would be
        // saved over it: kept aside as any state that cannot be used.
        const std::string kept = Paths::keepAside(path);
        return tell(Loaded::OtherSample, path + " was saved under other sample data (the sample data changed since)" +
                                             (kept.empty() ? "" : "; " + kept) + "; starting afresh");
    }
    std::string why;
    // restore() refuses before changing anything, so a refused state leaves the seeded world in
    // place, and its reason is put in the note.
    if (!restore(saved["state"], &why)) return noState(why);
    return tell(Loaded::Restored, "");
}
