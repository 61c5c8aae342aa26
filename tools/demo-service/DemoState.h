#pragma once
// The demo service's in-memory world and its router. Handlers run with the
// state's lock held, one request at a time, so they may read and change the
// state freely. A handler that takes the state const only reads it (a reader):
// the service then has nothing to save after it. Endpoint groups live in their
// own files (AccountEndpoints.cpp, InvestEndpoints.cpp, WalletEndpoints.cpp,
// ContentEndpoints.cpp) and are registered by DemoService.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "DemoMoney.h"
#include "foundation/Paths.h"
#include "foundation/Value.h"

struct DemoRequest {
    std::string method;
    std::string path;                              // decoded, without the query
    std::string rawTarget;                         // as sent
    std::string host;                              // the Host header ("127.0.0.1:PORT"), for complete addresses
    std::map<std::string, std::string> query;     // decoded query fields
    std::map<std::string, std::string> form;      // decoded form fields (POST)
    struct Part { std::string name, fileName, contentType, data; };
    std::vector<Part> parts;
    std::string body;
    // A query field, else a form field, else "".
    std::string param(const std::string& name) const;
    bool has(const std::string& name) const;
    // The session token sent with the request ("token" in the query or the form).
    std::string token() const { return param("token"); }
    // The part of the path after a prefix ("/borrow/12" after "/borrow/" -> "12").
    std::string tail(const std::string& prefix) const;
};

struct DemoResponse {
    int status = 200;
    std::string contentType = "application/json;charset=UTF-8";
    std::string body;
    static DemoResponse json(const Value& v);
    static DemoResponse ok(Value members = Value::object());            // {"rcd":"R0001","rmg":"成功", ...members}
    static DemoResponse refuse(const std::string& code, const std::string& message);
    static DemoResponse sessionLost();                                   // "U0000"
    // A sum the answer would carry lies past the range the demo holds money in
    // (DemoMoney): a service error, never another number.
    static DemoResponse pastRange();
    static DemoResponse raw(int status, std::string contentType, std::string body);
};

struct DemoUser {
    std::string userId;
    std::string phone;
    std::string password;        // login password
    std::string payPassword;     // transaction password ("" until set)
    std::string realName;
    std::string idCard;
    int realStatus = 0;          // 1 once verified
    bool bankBound = false;
    std::string bankName;
    std::string cardNo;
    // Money, in cents (DemoMoney).
    DemoMoney::Cents balance = 0;       // usable money
    DemoMoney::Cents frozen = 0;
    DemoMoney::Cents collectMoney = 0;  // to be repaid to the user: principal and interest of the instalments to come
    DemoMoney::Cents earned = 0;        // interest received
    std::string avatar;          // relative picture path
    std::string inviteCode;      // "tgNo"
    bool autoInvest = false;
    DemoMoney::Cents autoInvestMax = 0;
    // Wrong passwords in a row (DemoState::checkLoginPassword, checkPayPassword):
    // at kMaxWrongPasswords the credential is refused until it is recovered.
    int loginFails = 0;
    int payFails = 0;
    // Lists the pages read, as the service sends them (records in JSON form).
    std::vector<Value> investments, funds, recharges, cashes, repayments, hongbao, awards, friends;
    Value extra = Value::object();
};

class DemoState {
public:
    // The demo user that every fresh state holds (the README names it): verified,
    // with a bound card, a balance of 50000.00 and some records.
    static constexpr const char* kDemoPhone = "13800000000";
    static constexpr const char* kDemoPassword = "abc12345";     // login password
    static constexpr const char* kDemoPayPassword = "123456";    // transaction password
    static constexpr const char* kNewcomerPhone = "13600000000";  // not verified, no card; login password kDemoPassword
    static constexpr const char* kSmsCode = "123456";             // every SMS code the demo "sends"

    std::recursive_mutex mu;
    std::map<std::string, DemoUser> users;          // by phone
    std::map<std::string, std::string> sessions;    // token -> phone
    std::map<std::string, std::string> smsCodes;    // phone -> last code sent
    std::vector<Value> products;                    // the product list, mutable
    std::string dataDir;
    // The service's own address ("http://127.0.0.1:PORT"), known once it listens;
    // handlers that name addresses of the site (the payment gateway) build on it.
    std::string baseUrl;
    std::function<void(const std::string&)> logLine;
    // The service's clock, in milliseconds since 1970: the machine's when unset.
    // Every date of the world is laid out from it (tests set it to move the days).
    std::function<double()> clock;
    int nextUserId = 1001;

    static constexpr double kDayMillis = 24 * 3600 * 1000.0;
    // A withdrawal is "审核中" for this long after it was asked for; then the bank pays it.
    static constexpr double kWithdrawalSettleMillis = 60 * 1000.0;

    DemoUser* userByToken(const std::string& token);
    const DemoUser* userByToken(const std::string& token) const;
    DemoUser* userByPhone(const std::string& phone);
    const DemoUser* userByPhone(const std::string& phone) const;
    // Registered now, under the next id. Ids stay within int (the app reads them
    // so): idsLeft() is false once the next one would pass it.
    DemoUser& addUser(const std::string& phone, const std::string& password);
    bool idsLeft() const;
    std::string openSession(const std::string& phone);   // a new token
    void closeSession(const std::string& token);
    std::string sendSmsCode(const std::string& phone);   // the code kSmsCode for the phone, logged
    // Guessing is counted, per member and credential: kMaxWrongPasswords wrong in
    // a row refuse that password, the right one too, until the member recovers it
    // (the SMS recovery for the login password, a transaction-password recovery
    // for the other); a right one before then starts the count again. The count is
    // kept in the state, so a restart does not clear it. A wrong password is told
    // by the caller's answer alone, whatever was typed (its length included).
    static constexpr int kMaxWrongPasswords = 5;
    static DemoResponse loginPasswordLocked();  // "M0040"
    static DemoResponse payPasswordLocked();    // "M0041"
    // The login password a request gives: nothing when it is the member's; else
    // `wrong`, or loginPasswordLocked() from the fifth in a row on.
    std::optional<DemoResponse> checkLoginPassword(DemoUser& user, const std::string& given, const DemoResponse& wrong);
    // The one check of a transaction password a request gives. With none set,
    // `firstMaySet` says the form sets the first one (nothing to refuse: the
    // caller sets it) or the request needs one ("M0004"). Set, it must be that
    // one: a form never replaces it (the password forms change it, with the old
    // one or on recovery). A wrong one is told as `wrong`.
    struct PayCheck {
        bool firstMaySet = false;
        DemoResponse wrong = DemoResponse::refuse("M0005", "交易密码错误");
    };
    std::optional<DemoResponse> checkPayPassword(DemoUser& user, const std::string& given, const PayCheck& how);
    // The wrong-password answer of the forms that take 8 to 20 characters (the
    // live card binding and real-name verification), told alike to everyone:
    // a member whose password is shorter is told there what to do first (change
    // it under 账户设置, then `then`: "绑卡", "实名认证").
    static DemoResponse wrongPayPasswordOfLongForm(const std::string& code, const std::string& then);
    // A new login password (a change, or an SMS recovery): the count starts
    // again and every other session of the member ends; `keepToken`, the session
    // that changed it, stays (when it is the member's).
    void setLoginPassword(DemoUser& user, const std::string& password, const std::string& keepToken);
    // A new transaction password (set, changed or recovered): the count starts again.
    void setPayPassword(DemoUser& user, const std::string& password);
    // The amount of a top-up order (the live one and the older one alike): read,
    // at least one yuan, at most five million, and the member's money after it
    // within the demo's range; the refusal otherwise.
    static std::optional<DemoResponse> refuseTopUpAmount(const DemoUser& user, const std::string& typed, DemoMoney::Cents& cents);
    // A JSON file of the data folder (data/<name>.json), parsed once; absent when missing.
    const Value& data(const std::string& name) const;
    Value* product(const std::string& id);
    const Value* product(const std::string& id) const;
    void log(const std::string& line) const { if (logLine) logLine(line); }
    double now() const;  // milliseconds since 1970, by `clock`

    // Counts the changes of what the state file keeps (users with all they hold,
    // sessions, products, the next user id): the service saves after a request
    // when it moved, so knowing costs nothing (comparing the state in JSON cost
    // more than a request's own work). Whatever changes any of them calls
    // changed(), a handler as much as a host changing the state directly; the
    // methods here that change them do it themselves. The SMS codes and the data
    // folder's cache are not kept, so they do not count.
    unsigned long long revision() const { return revision_; }
    void changed() { ++revision_; }

    // What the days bring, up to now: each instalment due is paid to its user (the
    // balance, the interest received and the money to come move, and a fund record
    // "回款" dated on its day), each withdrawal asked for kWithdrawalSettleMillis
    // ago is paid out ("提现成功"), and an open project whose raising window ended
    // is given a next window (the operator keeps it open). The service runs it
    // before every request, so the answers tell the world as of their time.
    // Whether anything came due (the state changed).
    bool passTime();
    // The red packets of the registration offer ("新手注册送88元红包": 8, 10, 20 and
    // 50 yuan, good for 30 days), given to a user as it registers (at `at`).
    static void grantWelcomeHongbao(DemoUser& user, double at);
    // A red packet's state at `now`: 0 unused, 1 spent, 2 expired. An unused one whose
    // "endTime" has come is expired from then on (passTime also stores it so).
    static int hongbaoStatus(const Value& packet, double now);
    // Whether a packet may be spent on a project of `termDays`: from "limitStart" to
    // "limitEnd" days, both included (a packet without "limitEnd" has no upper bound).
    static bool hongbaoFitsTerm(const Value& packet, long long termDays);
    // The repayment plan of `principal` lent to `product`: its rate ("apr", percent a
    // year of 360 days) over its term ("timeLimit", days); monthly interest and the
    // principal with the last one when its method pays monthly ("按月..."), else
    // all at the end. The interest is the whole term's, to the nearest cent, spread
    // evenly. False when it cannot be held (a rate that makes the interest past the
    // range of DemoMoney).
    struct Instalment {
        long long number = 0;  // from 1
        long long day = 0;     // days after the start
        DemoMoney::Cents capital = 0, interest = 0;
    };
    static bool planOf(const Value& product, DemoMoney::Cents principal, std::vector<Instalment>& plan);
    // The instalments of an investment in `product` made at `start` (its plan), as
    // the user's repayments still to come; the caller adds them to its money to come.
    static void addInstalments(DemoUser& user, const Value& product, const std::vector<Instalment>& plan, double start);
    // All the user's money: its balance, what is frozen and the money to come;
    // false when that is past the range (a movement that would make it so is refused).
    static bool totalOf(const DemoUser& user, DemoMoney::Cents& total);
    // The fund record of a movement of `money` that just happened to the user
    // ("typeShow" `kind`, `sign` 1 in and -1 out), with the user's figures after it
    // (totalOf within the range: the movement checked it), at `at`.
    static Value fundRecord(const DemoUser& user, double at, DemoMoney::Cents money, const std::string& remark,
                            const std::string& kind, int sign, DemoMoney::Cents capital = 0, DemoMoney::Cents interest = 0);

    // Fills a fresh world: the products of data/products.json and the demo user
    // (its records and details from data/demo-user.json), and the newcomer.
    // Forgets every other user, session and code. Every date of the sample data is
    // kept as days from the day the world is made ("createDateInDays": -3.5 is the
    // day before yesterday at noon, UTC, saved as "createDate"), so the world holds
    // on whichever day it is made: projects open or ended as their dates say,
    // instalments to come in the future, red packets valid or expired. The demo
    // user's records add up: each fund record's balance follows from the one before
    // and ends at the balance, every top-up, withdrawal, investment and received
    // instalment has its fund record, the money to come is the instalments still to
    // come and the interest received that of the ones paid. What it makes is not
    // run through restore()'s checks (the tests hold the sample data to them);
    // those are for what is read back.
    void seed();
    // The same as of a day (its start, in milliseconds since 1970): the print of the
    // sample data that a saved state is checked against is a seed as of day 0.
    void seedAsOf(double today);
    // A record of the sample data with its dates put in: each "<key>InDays" member
    // becomes "<key>", `today` plus that many days, in milliseconds (whole minutes).
    static Value dated(const Value& record, double today);
    // The world that requests change (users with everything they hold, sessions,
    // products, the next user id) as JSON, and back, so that the runner's service
    // keeps a login across restarts. A field added to DemoUser is added to the
    // one list of its members in DemoState.cpp (or kept in `extra`, which is saved
    // as it is). restore() takes a snapshot only whole: every member there, each
    // of its kind (texts, whole numbers, flags, money, lists of records), and the
    // figures the service reads of its records and products (money, dates, states)
    // of their kinds too; money in whole cents within the range (DemoMoney), a
    // figure with a fraction of a cent, past the range or below zero being no
    // money; ids within int (user ids, the next one, products', red packets'); a
    // status or a count within its set (realStatus, the records' states, the
    // wrong-password counts, a gateway order's kind). Otherwise it leaves the
    // state as it was and says what is wrong in *why. A member added later is
    // optional (absent in an older state), written only when it is not 0.
    Value snapshot() const;
    bool restore(const Value& snapshot, std::string* why = nullptr);
    // The state file: the snapshot with `seed` (a print of the sample data), written
    // as the settings store writes (owner-only, through a temporary file of its own,
    // renamed; synced to disk unless `durability` says otherwise). False with the
    // reason in *error; the old file then stays.
    bool saveFile(const std::string& path, const std::string& seed, std::string* error = nullptr) const;
    // The same with the snapshot's JSON already made (snapshot().toJson()).
    static bool saveFile(const std::string& path, const std::string& seed, const std::string& snapshotJson,
                         std::string* error = nullptr, Paths::Durability durability = Paths::Durability::Disk);
    // Restores the state file saved with the same seed. Anything but a missing file
    // or a restored state leaves the state as it was and says why in *note: a file
    // that cannot be read (the system's reason), one that is no regular file or is
    // past 16 MB (Paths::readStoredFile; never read), one cut short or not JSON,
    // one that is JSON but no usable state (NoState: no seed or state, a member
    // missing or of the wrong kind, such as a balance that is no money), one saved
    // under other sample data (another seed): each kept beside it as
    // "<file>.damaged" (Paths::keepAside), so that the next save never writes over
    // it and nothing stored is dropped without a copy.
    enum class Loaded { Missing, Restored, Unreadable, Damaged, NoState, OtherSample };
    Loaded loadFile(const std::string& path, const std::string& seed, std::string* note = nullptr);
private:
    // The files read so far: a cache of the data folder, not part of the world.
    mutable std::map<std::string, Value> data_;
    unsigned long long revision_ = 0;
};

// A handler that may change the state: after it the service saves the state when
// its revision moved (DemoState::changed()).
using DemoHandler = std::function<DemoResponse(const DemoRequest&, DemoState&)>;
// A handler that only reads the state: after it there is nothing to save.
using DemoReader = std::function<DemoResponse(const DemoRequest&, const DemoState&)>;

class DemoRouter {
public:
    // Exact paths (after the service's "/rest"); `prefix` matches paths that start with it.
    // A handler callable with the state const is kept as a reader, any other as a DemoHandler.
    template <typename H> void get(const std::string& path, H h) { add("GET", path, false, std::move(h)); }
    template <typename H> void post(const std::string& path, H h) { add("POST", path, false, std::move(h)); }
    template <typename H> void any(const std::string& path, H h) { add("*", path, false, std::move(h)); }
    template <typename H> void getPrefix(const std::string& prefix, H h) { add("GET", prefix, true, std::move(h)); }
    template <typename H> void postPrefix(const std::string& prefix, H h) { add("POST", prefix, true, std::move(h)); }
    template <typename H> void anyPrefix(const std::string& prefix, H h) { add("*", prefix, true, std::move(h)); }
    // The handler of a request (a reader's too), or null; *readsOnly tells whether it is a reader.
    const DemoHandler* find(const std::string& method, const std::string& path, bool* readsOnly = nullptr) const;
    // The reader of a request, or null when none serves it or its handler may change the state.
    const DemoReader* findReader(const std::string& method, const std::string& path) const;
    // Every route as added ("*" for any method), a later one for the same path
    // included: for going over all of them.
    struct Listed {
        std::string method, path;
        bool prefix, reader;
    };
    std::vector<Listed> list() const;
private:
    struct Route {
        std::string method, path;
        bool prefix;
        DemoHandler handler;  // a reader's calls it
        DemoReader reader;    // empty unless a reader
    };
    template <typename H> void add(const std::string& method, const std::string& path, bool prefix, H h) {
        if constexpr (std::is_invocable_r_v<DemoResponse, H&, const DemoRequest&, const DemoState&>)
            addReader(method, path, prefix, DemoReader(std::move(h)));
        else
            addHandler(method, path, prefix, DemoHandler(std::move(h)));
    }
    void addHandler(const std::string& method, const std::string& path, bool prefix, DemoHandler h);
    void addReader(const std::string& method, const std::string& path, bool prefix, DemoReader r);
    const Route* route(const std::string& method, const std::string& path) const;
    std::vector<Route> routes_;
};

// Endpoint groups, one file each.
void registerAccountEndpoints(DemoRouter& router);
void registerAccountSettingsEndpoints(DemoRouter& router);  // called by registerAccountEndpoints
void registerInvestEndpoints(DemoRouter& router);
void registerOlderInvestEndpoints(DemoRouter& router);      // called by registerInvestEndpoints, last
void registerWalletEndpoints(DemoRouter& router);
void registerWalletPayEndpoints(DemoRouter& router);       // called by registerWalletEndpoints
void registerOlderWalletEndpoints(DemoRouter& router);     // called by registerWalletEndpoints, last
void registerContentEndpoints(DemoRouter& router);
void registerOlderContentEndpoints(DemoRouter& router);    // called by registerContentEndpoints
