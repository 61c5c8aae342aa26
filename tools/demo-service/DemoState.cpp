#include "DemoState.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <utility>

#include "foundation/Crypto.h"
#include "foundation/Paths.h"

namespace {

std::string randomBytes(size_t count) {
    static std::random_device device;
    static std::mt19937_64 engine(((uint64_t)device() << 32) ^ device());
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) out.push_back(static_cast<char>(engine() & 0xff));
    return out;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// A record list of the demo user's data file, or the list as it was.
void takeList(const Value& from, const char* key, std::vector<Value>& into) {
    const Value& list = from[key];
    if (list.isArray()) into = list.elements();
}

std::string takeText(const Value& from, const char* key, const std::string& fallback) {
    const Value& v = from[key];
    return v.isNil() ? fallback : v.stringValue();
}

double takeNumber(const Value& from, const char* key, double fallback) {
    const Value& v = from[key];
    return v.isNil() ? fallback : v.doubleValue();
}

}  // namespace

// ---- requests and answers

std::string DemoRequest::param(const std::string& name) const {
    if (auto it = query.find(name); it != query.end()) return it->second;
    if (auto it = form.find(name); it != form.end()) return it->second;
    for (const auto& p : parts)
        if (p.name == name && p.fileName.empty()) return p.data;
    return "";
}

bool DemoRequest::has(const std::string& name) const {
    if (query.count(name) || form.count(name)) return true;
    for (const auto& p : parts)
        if (p.name == name && p.fileName.empty()) return true;
    return false;
}

std::string DemoRequest::tail(const std::string& prefix) const {
    return startsWith(path, prefix) ? path.substr(prefix.size()) : "";
}

DemoResponse DemoResponse::json(const Value& v) {
    DemoResponse r;
    r.body = v.toJson();
    return r;
}

DemoResponse DemoResponse::ok(Value members) {
    Value answer = Value::object({{"rcd", "R0001"}, {"rmg", "成功"}});
    for (const auto& [k, v] : members.members()) answer.set(k, v);
    return json(answer);
}

DemoResponse DemoResponse::refuse(const std::string& code, const std::string& message) {
    return json(Value::object({{"rcd", code}, {"rmg", message}}));
}

DemoResponse DemoResponse::sessionLost() { return refuse("U0000", "登录已失效,请重新登录"); }

DemoResponse DemoResponse::raw(int status, std::string contentType, std::string body) {
    DemoResponse r;
    r.status = status;
    r.contentType = std::move(contentType);
    r.body = std::move(body);
    return r;
}

// ---- the world

DemoUser* DemoState::userByToken(const std::string& token) {
    return const_cast<DemoUser*>(std::as_const(*this).userByToken(token));
}

const DemoUser* DemoState::userByToken(const std::string& token) const {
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

DemoUser& DemoState::addUser(const std::string& phone, const std::string& password) {
    if (auto* existing = userByPhone(phone)) return *existing;
    DemoUser u;
    u.userId = std::to_string(nextUserId++);
    u.phone = phone;
    u.password = password;
    u.inviteCode = "TG" + u.userId;
    u.extra.set("registerTime", static_cast<long long>(now()));
    changed();
    return users.emplace(phone, std::move(u)).first->second;
}

std::string DemoState::openSession(const std::string& phone) {
    std::string token;
    do token = Crypto::hex(randomBytes(16));
    while (sessions.count(token));
    sessions[token] = phone;
    changed();
    return token;
}

void DemoState::closeSession(const std::string& token) {
    if (sessions.erase(token) > 0) changed();
}

std::string DemoState::sendSmsCode(const std::string& phone) {
    // A sample service sends no SMS: the code is always the same one, which the
    // README gives, so that a person or a script registers without reading a log.
    smsCodes[phone] = kSmsCode;
    log("SMS code for " + phone + ": " + kSmsCode);
    return kSmsCode;
}

const Value& DemoState::data(const std::string& name) const {
    static const Value absent;
    // Only plain names: the data folder is all a request may read.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return absent;
    auto it = data_.find(name);
    if (it != data_.end()) return it->second;
    Value parsed;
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

const Value* DemoState::product(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (const auto& p : products)
        if (p["id"].stringValue() == id) return &p;
    return nullptr;
}

double DemoState::now() const {
    if (clock) return clock();
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

Value DemoState::dated(const Value& record, double today) {
    if (!record.isObject()) return record;
    static const std::string suffix = "InDays";
    Value out = Value::object();
    for (const auto& [key, value] : record.members()) {
        if (key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0 && value.isNumber()) {
            const double at = today + value.doubleValue() * kDayMillis;
            out.set(key.substr(0, key.size() - suffix.size()), static_cast<long long>(std::llround(at / 60000.0) * 60000));
        } else {
            out.set(key, value);
        }
    }
    return out;
}

std::vector<DemoState::Instalment> DemoState::planOf(const Value& product, double principal) {
    const long long capitalCents = centsOf(principal);
    const double apr = product["apr"].doubleValue();
    const long long days = std::max(1LL, product["timeLimit"].longLongValue());
    const bool monthly = product["styleName"].stringValue().find("按月") != std::string::npos;
    const long long periods = monthly ? std::max(1LL, (days + 29) / 30) : 1;
    const long long interestCents = std::llround(principal * apr / 100 * static_cast<double>(days) / 360 * 100);
    std::vector<Instalment> plan;
    long long interestSoFar = 0;
    for (long long n = 1; n <= periods; ++n) {
        const bool last = n == periods;
        const long long interest = last ? interestCents - interestSoFar : std::llround(static_cast<double>(interestCents) / periods);
        interestSoFar += interest;
        plan.push_back({n, last ? days : n * 30, last ? capitalCents / 100.0 : 0.0, interest / 100.0});
    }
    return plan;
}

double DemoState::addInstalments(DemoUser& user, const Value& product, double amount, double start) {
    long long interestCents = 0;
    const auto plan = planOf(product, amount);
    for (const auto& i : plan) {
        interestCents += centsOf(i.interest);
        user.repayments.push_back(Value::object({
            {"repaymentDate", static_cast<long long>(start + static_cast<double>(i.day) * kDayMillis)},
            {"periods", static_cast<long long>(plan.size())},
            {"repaymentPeriods", i.number},
            {"borrowName", product["name"]},
            {"waitTotal", money(i.capital + i.interest)},
            {"waitInterest", money(i.interest)},
            {"repaymentStatus", 0},
        }));
        user.collectMoney = static_cast<double>(centsOf(user.collectMoney) + centsOf(i.capital) + centsOf(i.interest)) / 100;
    }
    return static_cast<double>(interestCents) / 100;
}

bool DemoState::passTime() {
    const double t = now();
    bool changed = false;
    for (auto& [phone, u] : users) {
        // Instalments due, oldest first, so that the fund records keep their order.
        std::vector<Value*> due;
        for (auto& r : u.repayments)
            if (r["repaymentStatus"].intValue() == 0 && r["repaymentDate"].doubleValue() <= t) due.push_back(&r);
        std::stable_sort(due.begin(), due.end(), [](const Value* a, const Value* b) {
            return (*a)["repaymentDate"].doubleValue() < (*b)["repaymentDate"].doubleValue();
        });
        for (Value* r : due) {
            const long long total = centsOf((*r)["waitTotal"].doubleValue());
            const long long interest = centsOf((*r)["waitInterest"].doubleValue());
            r->set("repaymentStatus", 1);
            changed = true;
            u.balance = static_cast<double>(centsOf(u.balance) + total) / 100;
            u.collectMoney = static_cast<double>(centsOf(u.collectMoney) - total) / 100;
            u.earned = static_cast<double>(centsOf(u.earned) + interest) / 100;
            u.funds.push_back(Value::object({
                {"ableMoney", money(u.balance)},
                {"investorCollectionCapital", "0.00"},
                {"investorCollectionInterest", "0.00"},
                {"createDate", static_cast<long long>((*r)["repaymentDate"].doubleValue())},
                {"money", money(static_cast<double>(total) / 100)},
                {"remark", (*r)["borrowName"].stringValue() + " 第" + (*r)["repaymentPeriods"].stringValue() + "期回款"},
                {"total", money(u.balance + u.frozen + u.collectMoney)},
                {"typeShow", "回款"},
                {"unableMoney", money(u.frozen)},
                {"sign", 1},
            }));
            log("instalment " + (*r)["repaymentPeriods"].stringValue() + " of " + (*r)["borrowName"].stringValue() +
                " paid to user " + u.userId);
        }
        // Withdrawals the bank has paid out by now.
        for (auto& c : u.cashes) {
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
            if (h["status"].intValue() != 0 || hongbaoStatus(h, t) != 2) continue;
            h.set("status", 2);
            changed = true;
            log("red packet " + h["hbNo"].stringValue() + " of user " + u.userId + " expired");
        }
    }
    // Open projects stay open: a window that ended is followed by the next one of
    // the same length ("validTime" then counts the days of all of them).
    for (auto& p : products) {
        if (p["showBorrowStatus"].stringValue() != "募集中" || !p.has("overDate") || p["overDate"].doubleValue() > t) continue;
        const long long window = std::max(1LL, p["validTime"].longLongValue());
        const double published = p["verifyTime"].doubleValue();
        long long days = std::max(window, static_cast<long long>(std::llround((p["overDate"].doubleValue() - published) / kDayMillis)));
        while (published + static_cast<double>(days) * kDayMillis <= t) days += window;
        p.set("overDate", static_cast<long long>(published + static_cast<double>(days) * kDayMillis));
        p.set("validTime", std::to_string(days));
        changed = true;
    }
    if (changed) this->changed();
    return changed;
}

int DemoState::hongbaoStatus(const Value& packet, double now) {
    const int status = packet["status"].intValue();
    if (status == 0 && packet.has("endTime") && packet["endTime"].doubleValue() <= now) return 2;
    return status == 0 || status == 1 ? status : 2;
}

bool DemoState::hongbaoFitsTerm(const Value& packet, long long termDays) {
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
    for (const auto& h : user.hongbao) number = std::max(number, h["hbNo"].longLongValue());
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

std::string DemoState::money(double amount) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

bool DemoState::parseCents(const std::string& text, long long& out) {
    if (text.empty() || text.size() > 15) return false;
    long long whole = 0, fraction = 0;
    int decimals = 0;
    bool dot = false, digits = false;
    for (char c : text) {
        if (c == '.' && !dot) {
            dot = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        digits = true;
        if (dot) {
            if (++decimals > 2) return false;
            fraction = fraction * 10 + (c - '0');
        } else {
            whole = whole * 10 + (c - '0');
        }
    }
    if (!digits) return false;
    if (decimals == 1) fraction *= 10;
    out = whole * 100 + fraction;
    return true;
}

void DemoState::seed() { seedAsOf(std::floor(now() / kDayMillis) * kDayMillis); }

void DemoState::seedAsOf(double today) {
    changed();
    users.clear();
    sessions.clear();
    smsCodes.clear();
    data_.clear();
    nextUserId = 1001;

    products.clear();
    const Value& list = data("products");
    const Value& listed = list.isArray() ? list : list["products"];
    if (listed.isArray())
        for (const auto& p : listed.elements()) {
            // Raising ends its window ("validTime", days) after the project was published.
            Value product = dated(p, today);
            if (!product.has("overDate") && product.has("verifyTime"))
                product.set("overDate", static_cast<long long>(product["verifyTime"].doubleValue() +
                                                               std::max(1.0, product["validTime"].doubleValue()) * kDayMillis));
            products.push_back(std::move(product));
        }

    const Value& d = data("demo-user");
    DemoUser& u = addUser(kDemoPhone, kDemoPassword);
    u.payPassword = kDemoPayPassword;
    u.realStatus = 1;
    u.bankBound = true;
    u.balance = 50000.00;
    u.realName = takeText(d, "realName", "王小明");
    u.idCard = takeText(d, "idCard", "110101199001011234");
    u.bankName = takeText(d, "bankName", "中国建设银行");
    u.cardNo = takeText(d, "cardNo", "6217000010001234567");
    u.frozen = takeNumber(d, "frozen", 0);
    u.avatar = takeText(d, "avatar", "upload/avatar/demo.png");
    u.inviteCode = takeText(d, "inviteCode", u.inviteCode);
    u.autoInvest = d["autoInvest"].boolValue();
    u.autoInvestMax = takeNumber(d, "autoInvestMax", 0);
    auto take = [&](const char* key, std::vector<Value>& into) {
        takeList(d, key, into);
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
    long long toCome = 0, interest = 0;
    for (const auto& r : u.repayments) {
        if (r["repaymentStatus"].intValue() == 0) toCome += centsOf(r["waitTotal"].doubleValue());
        else interest += centsOf(r["waitInterest"].doubleValue());
    }
    u.collectMoney = static_cast<double>(toCome) / 100;
    u.earned = static_cast<double>(interest) / 100;

    // A newcomer: registered, not yet verified, no card, nothing invested; the
    // verification and the card binding open for this one. Numbered below the
    // demo user, so that registered users still count on from it.
    DemoUser newcomer;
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
    routes_.push_back(Route{method, path, prefix, std::move(h), {}});
}

void DemoRouter::addReader(const std::string& method, const std::string& path, bool prefix, DemoReader r) {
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
    for (const auto& r : routes_)
        if (r.prefix && methodMatches(r) && startsWith(path, r.path) && (!best || r.path.size() >= best->path.size()))
            best = &r;
    return best;
}

const DemoHandler* DemoRouter::find(const std::string& method, const std::string& path, bool* readsOnly) const {
    const Route* r = route(method, path);
    if (readsOnly) *readsOnly = r && r->reader;
    return r ? &r->handler : nullptr;
}

const DemoReader* DemoRouter::findReader(const std::string& method, const std::string& path) const {
    const Route* r = route(method, path);
    return r && r->reader ? &r->reader : nullptr;
}

std::vector<DemoRouter::Listed> DemoRouter::list() const {
    std::vector<Listed> out;
    for (const auto& r : routes_) out.push_back({r.method, r.path, r.prefix, static_cast<bool>(r.reader)});
    return out;
}

// ---- saving and restoring

namespace {
Value listValue(const std::vector<Value>& list) { return Value::array(list); }
}  // namespace

Value DemoState::snapshot() const {
    Value all = Value::array();
    for (const auto& [phone, u] : users) {
        all.append(Value::object({
            {"userId", u.userId}, {"phone", u.phone}, {"password", u.password}, {"payPassword", u.payPassword},
            {"realName", u.realName}, {"idCard", u.idCard}, {"realStatus", u.realStatus}, {"bankBound", u.bankBound},
            {"bankName", u.bankName}, {"cardNo", u.cardNo}, {"balance", u.balance}, {"frozen", u.frozen},
            {"collectMoney", u.collectMoney}, {"earned", u.earned}, {"avatar", u.avatar}, {"inviteCode", u.inviteCode},
            {"autoInvest", u.autoInvest}, {"autoInvestMax", u.autoInvestMax},
            {"investments", listValue(u.investments)}, {"funds", listValue(u.funds)},
            {"recharges", listValue(u.recharges)}, {"cashes", listValue(u.cashes)},
            {"repayments", listValue(u.repayments)}, {"hongbao", listValue(u.hongbao)},
            {"awards", listValue(u.awards)}, {"friends", listValue(u.friends)}, {"extra", u.extra},
        }));
    }
    Value tokens = Value::object();
    for (const auto& [token, phone] : sessions) tokens.set(token, phone);
    return Value::object({{"users", all}, {"sessions", tokens}, {"products", listValue(products)}, {"nextUserId", nextUserId}});
}

namespace {

// The kinds of what a snapshot holds, as restore() takes them.
enum class Kind { Text, Number, Whole, Flag, Records, Object };

bool ofKind(const Value& v, Kind kind) {
    switch (kind) {
    case Kind::Text: return v.isString();
    case Kind::Number: return v.isNumber() && !v.isBool() && std::isfinite(v.doubleValue());
    case Kind::Whole: return v.isInteger();
    case Kind::Flag: return v.isBool();
    case Kind::Records:
        return v.isArray() && std::all_of(v.elements().begin(), v.elements().end(), [](const Value& r) { return r.isObject(); });
    case Kind::Object: return v.isObject();
    }
    return false;
}

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Text: return "a text";
    case Kind::Number: return "a number";
    case Kind::Whole: return "a whole number";
    case Kind::Flag: return "true or false";
    case Kind::Records: return "a list of records";
    case Kind::Object: return "an object";
    }
    return "";
}

// Every member of a saved user (snapshot() writes them all), with its kind.
struct UserMember {
    const char* name;
    Kind kind;
};
const UserMember kUserMembers[] = {
    {"userId", Kind::Text},         {"phone", Kind::Text},         {"password", Kind::Text},
    {"payPassword", Kind::Text},    {"realName", Kind::Text},      {"idCard", Kind::Text},
    {"realStatus", Kind::Whole},    {"bankBound", Kind::Flag},     {"bankName", Kind::Text},
    {"cardNo", Kind::Text},         {"balance", Kind::Number},     {"frozen", Kind::Number},
    {"collectMoney", Kind::Number}, {"earned", Kind::Number},      {"avatar", Kind::Text},
    {"inviteCode", Kind::Text},     {"autoInvest", Kind::Flag},    {"autoInvestMax", Kind::Number},
    {"investments", Kind::Records}, {"funds", Kind::Records},      {"recharges", Kind::Records},
    {"cashes", Kind::Records},      {"repayments", Kind::Records}, {"hongbao", Kind::Records},
    {"awards", Kind::Records},      {"friends", Kind::Records},    {"extra", Kind::Object},
};

// What keeps a snapshot from being restored whole, or "" when nothing does.
std::string unusable(const Value& s) {
    if (!s.isObject()) return "the state is no object";
    if (!ofKind(s["users"], Kind::Records)) return "\"users\" is not a list of records";
    if (!ofKind(s["products"], Kind::Records)) return "\"products\" is not a list of records";
    if (!s["sessions"].isObject()) return "\"sessions\" is not an object";
    if (s.has("nextUserId") && !ofKind(s["nextUserId"], Kind::Whole)) return "\"nextUserId\" is not a whole number";
    std::set<std::string> phones;
    const auto& users = s["users"].elements();
    for (size_t i = 0; i < users.size(); ++i) {
        const std::string where = "users[" + std::to_string(i) + "]";
        for (const auto& m : kUserMembers) {
            const Value& v = users[i][m.name];
            if (v.isAbsent()) return where + " has no \"" + m.name + "\"";
            if (!ofKind(v, m.kind)) return where + "." + m.name + " is not " + kindName(m.kind);
        }
        if (users[i]["phone"].rawString().empty() || users[i]["userId"].rawString().empty())
            return where + " has an empty phone or user id";
        if (!phones.insert(users[i]["phone"].rawString()).second) return where + " repeats a phone number";
    }
    for (const auto& [token, phone] : s["sessions"].members())
        if (!phone.isString()) return "a session names no phone number";
    return "";
}

}  // namespace

bool DemoState::restore(const Value& s, std::string* why) {
    if (const std::string wrong = unusable(s); !wrong.empty()) {
        if (why) *why = wrong;
        return false;
    }
    std::map<std::string, DemoUser> restored;
    for (const auto& v : s["users"].elements()) {
        DemoUser u;
        u.userId = v["userId"].stringValue();
        u.phone = v["phone"].stringValue();
        u.password = v["password"].stringValue();
        u.payPassword = v["payPassword"].stringValue();
        u.realName = v["realName"].stringValue();
        u.idCard = v["idCard"].stringValue();
        u.realStatus = v["realStatus"].intValue();
        u.bankBound = v["bankBound"].boolValue();
        u.bankName = v["bankName"].stringValue();
        u.cardNo = v["cardNo"].stringValue();
        u.balance = v["balance"].doubleValue();
        u.frozen = v["frozen"].doubleValue();
        u.collectMoney = v["collectMoney"].doubleValue();
        u.earned = v["earned"].doubleValue();
        u.avatar = v["avatar"].stringValue();
        u.inviteCode = v["inviteCode"].stringValue();
        u.autoInvest = v["autoInvest"].boolValue();
        u.autoInvestMax = v["autoInvestMax"].doubleValue();
        u.investments = v["investments"].elements();
        u.funds = v["funds"].elements();
        u.recharges = v["recharges"].elements();
        u.cashes = v["cashes"].elements();
        u.repayments = v["repayments"].elements();
        u.hongbao = v["hongbao"].elements();
        u.awards = v["awards"].elements();
        u.friends = v["friends"].elements();
        u.extra = v["extra"];
        restored[u.phone] = std::move(u);
    }
    users = std::move(restored);
    sessions.clear();
    for (const auto& [token, phone] : s["sessions"].members()) sessions[token] = phone.stringValue();
    products = s["products"].elements();
    nextUserId = std::max(nextUserId, s["nextUserId"].intValue());
    for (const auto& [phone, u] : users) nextUserId = std::max(nextUserId, static_cast<int>(leadingInteger(u.userId)) + 1);
    changed();
    return true;
}

bool DemoState::saveFile(const std::string& path, const std::string& seed, std::string* error) const {
    return saveFile(path, seed, snapshot().toJson(), error);
}

bool DemoState::saveFile(const std::string& path, const std::string& seed, const std::string& snapshotJson,
                         std::string* error, Paths::Durability durability) {
    const std::string text = "{\"seed\":" + Value(seed).toJson() + ",\"state\":" + snapshotJson + "}";
    return Paths::writeFileAtomically(path, text, error, durability);
}

DemoState::Loaded DemoState::loadFile(const std::string& path, const std::string& seed, std::string* note) {
    auto tell = [&](Loaded what, const std::string& why) {
        if (note) *note = why;
        return what;
    };
    const Paths::StoredFile file = Paths::readStoredFile(path);
    using Status = Paths::StoredFile::Status;
    if (file.status == Status::Missing) return tell(Loaded::Missing, "");
    bool json = false;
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
    if (!saved.isObject() || !saved["seed"].isString()) return noState("no \"seed\"");
    if (!saved["state"].isObject()) return noState("\"state\" is no object");
    if (saved["seed"].rawString() != seed)
        return tell(Loaded::OtherSample, "the sample data changed since " + path + " was saved: starting afresh");
    std::string why;
    if (!restore(saved["state"], &why)) return noState(why);
    return tell(Loaded::Restored, "");
}
