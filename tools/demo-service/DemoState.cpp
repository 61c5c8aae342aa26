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
#include <sstream>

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
    if (token.empty() || token == "(null)") return nullptr;
    auto it = sessions.find(token);
    return it == sessions.end() ? nullptr : userByPhone(it->second);
}

DemoUser* DemoState::userByPhone(const std::string& phone) {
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
    return users.emplace(phone, std::move(u)).first->second;
}

std::string DemoState::openSession(const std::string& phone) {
    std::string token;
    do token = Crypto::hex(randomBytes(16));
    while (sessions.count(token));
    sessions[token] = phone;
    return token;
}

void DemoState::closeSession(const std::string& token) { sessions.erase(token); }

std::string DemoState::sendSmsCode(const std::string& phone) {
    std::string bytes = randomBytes(8);
    uint64_t n = 0;
    for (unsigned char c : bytes) n = (n << 8) | c;
    char code[8];
    std::snprintf(code, sizeof code, "%06u", static_cast<unsigned>(n % 1000000));
    smsCodes[phone] = code;
    log("SMS code for " + phone + ": " + code);
    return code;
}

const Value& DemoState::data(const std::string& name) {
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
    if (id.empty()) return nullptr;
    for (auto& p : products)
        if (p["id"].stringValue() == id) return &p;
    return nullptr;
}

double DemoState::now() const {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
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

void DemoState::seed() {
    constexpr double kDay = 24 * 3600 * 1000.0;
    seedAsOf(std::floor(now() / kDay) * kDay);
}

void DemoState::seedAsOf(double today) {
    users.clear();
    sessions.clear();
    smsCodes.clear();
    data_.clear();
    nextUserId = 1001;

    products.clear();
    const Value& list = data("products");
    if (list.isArray()) products = list.elements();
    else if (list["products"].isArray()) products = list["products"].elements();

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
    u.collectMoney = takeNumber(d, "collectMoney", 0);
    u.earned = takeNumber(d, "earned", 0);
    u.avatar = takeText(d, "avatar", "upload/avatar/demo.png");
    u.inviteCode = takeText(d, "inviteCode", u.inviteCode);
    u.autoInvest = d["autoInvest"].boolValue();
    u.autoInvestMax = takeNumber(d, "autoInvestMax", 0);
    takeList(d, "investments", u.investments);
    takeList(d, "funds", u.funds);
    takeList(d, "recharges", u.recharges);
    takeList(d, "cashes", u.cashes);
    takeList(d, "repayments", u.repayments);
    takeList(d, "hongbao", u.hongbao);
    // A red packet's end is kept as days from the day the world is made, so the
    // unused ones are still good and the expired one is past its end.
    for (auto& h : u.hongbao) {
        if (!h.has("endInDays")) continue;
        const double end = today + h["endInDays"].doubleValue() * 24 * 3600 * 1000.0;
        h.remove("endInDays");
        h.set("endTime", static_cast<long long>(end));
    }
    takeList(d, "awards", u.awards);
    takeList(d, "friends", u.friends);
    if (d["extra"].isObject()) u.extra = d["extra"];

    // A newcomer: registered, not yet verified, no card, nothing invested; the
    // verification and the card binding open for this one. Numbered below the
    // demo user, so that registered users still count on from it.
    DemoUser newcomer;
    newcomer.userId = "1000";
    newcomer.phone = kNewcomerPhone;
    newcomer.password = kDemoPassword;
    newcomer.inviteCode = "TG1000";
    users.emplace(newcomer.phone, std::move(newcomer));
}

// ---- routing

void DemoRouter::add(const std::string& method, const std::string& path, bool prefix, DemoHandler h) {
    routes_.push_back(Route{method, path, prefix, std::move(h)});
}

const DemoHandler* DemoRouter::find(const std::string& method, const std::string& path) const {
    auto methodMatches = [&](const Route& r) { return r.method == "*" || r.method == method; };
    // An exact path wins; among several, the one added last (a group may override another).
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it)
        if (!it->prefix && methodMatches(*it) && it->path == path) return &it->handler;
    // Then the longest prefix.
    const Route* best = nullptr;
    for (const auto& r : routes_)
        if (r.prefix && methodMatches(r) && startsWith(path, r.path) && (!best || r.path.size() >= best->path.size()))
            best = &r;
    return best ? &best->handler : nullptr;
}

// ---- saving and restoring

namespace {
Value listValue(const std::vector<Value>& list) { return Value::array(list); }
std::vector<Value> listOf(const Value& v) { return v.isArray() ? v.elements() : std::vector<Value>{}; }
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

bool DemoState::restore(const Value& s) {
    if (!s["users"].isArray() || !s["products"].isArray() || !s["sessions"].isObject()) return false;
    std::map<std::string, DemoUser> restored;
    for (const auto& v : s["users"].elements()) {
        DemoUser u;
        u.userId = v["userId"].stringValue();
        u.phone = v["phone"].stringValue();
        if (u.phone.empty() || u.userId.empty()) continue;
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
        u.investments = listOf(v["investments"]);
        u.funds = listOf(v["funds"]);
        u.recharges = listOf(v["recharges"]);
        u.cashes = listOf(v["cashes"]);
        u.repayments = listOf(v["repayments"]);
        u.hongbao = listOf(v["hongbao"]);
        u.awards = listOf(v["awards"]);
        u.friends = listOf(v["friends"]);
        u.extra = v["extra"].isObject() ? v["extra"] : Value::object();
        restored[u.phone] = std::move(u);
    }
    users = std::move(restored);
    sessions.clear();
    for (const auto& [token, phone] : s["sessions"].members())
        if (phone.isString()) sessions[token] = phone.stringValue();
    products = s["products"].elements();
    nextUserId = std::max(nextUserId, s["nextUserId"].intValue());
    for (const auto& [phone, u] : users) nextUserId = std::max(nextUserId, static_cast<int>(leadingInteger(u.userId)) + 1);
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
    if (!saved["seed"].isString() || !saved["state"].isObject())
        return tell(Loaded::NoState, path + " holds no state; starting afresh");
    if (saved["seed"].stringValue() != seed)
        return tell(Loaded::OtherSample, "the sample data changed since " + path + " was saved: starting afresh");
    if (!restore(saved["state"])) return tell(Loaded::NoState, path + " holds no state; starting afresh");
    return tell(Loaded::Restored, "");
}
