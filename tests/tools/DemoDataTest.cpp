// The demo's data as the app reads it, on any day: the demo service answers over
// loopback HTTP with its clock set to the day, and its figures must add up with
// its records and its dates must agree with that day (instalments still to come
// in the future, projects open or ended as their dates say, every record in the
// past); money that moves (an investment, a withdrawal, an instalment that comes
// due) keeps them adding up; a new member gets the registration offer's red
// packets; the binding page is told when a transaction password is set.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "DemoService.h"
#include "DemoState.h"
#include "TestDates.h"
#include "foundation/Value.h"

namespace {

constexpr double kDay = DemoState::kDayMillis;

std::string encoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

long long cents(const Value& money) { return DemoMoney::of(money); }

class DemoDataTest : public ::testing::Test {
protected:
    // The demo service as made on `day` (its clock then moves only when a test moves it).
    void startOn(double day) {
        clockMs = day;
        DemoService::Options o;
        o.log = [](const std::string&) {};
        service = std::make_unique<DemoService>(o);
        {
            std::lock_guard<std::recursive_mutex> lock(service->state().mu);
            service->state().clock = [this] { return clockMs.load(); };
            service->state().seed();
        }
        ASSERT_TRUE(service->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", service->port());
    }
    double now() const { return clockMs.load(); }
    void later(double millis) { clockMs = clockMs.load() + millis; }

    Value get(const std::string& path, std::map<std::string, std::string> query = {}) {
        if (!token.empty()) query["token"] = token;
        std::string target = "/rest" + path;
        char glue = '?';
        for (const auto& [k, v] : query) {
            target += glue + encoded(k) + "=" + encoded(v);
            glue = '&';
        }
        auto r = client->Get(target);
        EXPECT_TRUE(r && r->status == 200) << target;
        return r ? Value::parse(r->body) : Value();
    }
    Value post(const std::string& path, httplib::Params form) {
        if (!token.empty()) form.emplace("token", token);
        auto r = client->Post("/rest" + path, form);
        EXPECT_TRUE(r && r->status == 200) << path;
        return r ? Value::parse(r->body) : Value();
    }
    void logIn(const std::string& phone, const std::string& password) {
        token.clear();
        Value answer = post("/login", {{"username", phone}, {"password", password}});
        ASSERT_EQ(answer["rcd"].stringValue(), "R0001") << answer.toJson();
        token = answer["token"].stringValue();
    }
    std::vector<Value> list(const std::string& path, const char* key, std::map<std::string, std::string> query = {}) {
        query.emplace("pageNumber", "1");
        query.emplace("pageSize", "1000");
        Value answer = get(path, query);
        EXPECT_EQ(answer["rcd"].stringValue(), "R0001") << path << " " << answer.toJson();
        return answer[key].isArray() ? answer[key].elements() : std::vector<Value>{};
    }
    std::vector<Value> projects() {
        Value answer = get("/borrow", {{"pager.pageNumber", "1"}, {"pager.pageSize", "100"}});
        return answer["borrowItemList"].elements();
    }

    // What the purse shows, checked against the records behind it; the balance is answered.
    long long expectTheSumsAddUp() {
        const Value centre = get("/userCenter");
        EXPECT_EQ(centre["rcd"].stringValue(), "R0001");
        const auto toCome = list("/hkmx", "userRepaymentList", {{"status", "0"}});
        const auto received = list("/hkmx", "userRepaymentList", {{"status", "1"}});
        const auto investments = list("/tzjl", "userTenderList");
        auto funds = list("/accountDetailList", "userAccDetailList");

        // The money to come is the principal and interest of the instalments to come, all in the future;
        // the purse's repayment date is the next of them.
        long long waiting = 0, interest = 0, invested = 0;
        double next = 0;
        for (const auto& r : toCome) {
            waiting += cents(r["waitTotal"]);
            EXPECT_GT(r["repaymentDate"].doubleValue(), now()) << r.toJson();
            next = next == 0 ? r["repaymentDate"].doubleValue() : std::min(next, r["repaymentDate"].doubleValue());
        }
        for (const auto& r : received) {
            interest += cents(r["waitInterest"]);
            EXPECT_LE(r["repaymentDate"].doubleValue(), now()) << r.toJson();
        }
        for (const auto& i : investments) invested += cents(i["tenderAccount"]);
        EXPECT_EQ(cents(centre["repaymentMoney"]), waiting);
        EXPECT_EQ(cents(centre["totalIncome"]), interest);
        EXPECT_EQ(cents(centre["tenderMoney"]), invested);
        if (next > 0) {
            EXPECT_EQ(centre["repaymentTime"].doubleValue(), next);
        }
        // The next to come first, the last received first.
        for (size_t i = 1; i < toCome.size(); ++i)
            EXPECT_LE(toCome[i - 1]["repaymentDate"].doubleValue(), toCome[i]["repaymentDate"].doubleValue());
        for (size_t i = 1; i < received.size(); ++i)
            EXPECT_GE(received[i - 1]["repaymentDate"].doubleValue(), received[i]["repaymentDate"].doubleValue());

        // Each investment's instalments add up to it and its interest, and name its project
        // as the project list shows it.
        std::map<std::string, Value> byName;
        for (const auto& p : projects()) byName[p["name"].stringValue()] = p;
        std::map<std::string, std::pair<long long, long long>> planned;  // total, interest
        for (const auto& records : {toCome, received})
            for (const auto& r : records) {
                planned[r["borrowName"].stringValue()].first += cents(r["waitTotal"]);
                planned[r["borrowName"].stringValue()].second += cents(r["waitInterest"]);
            }
        std::map<std::string, std::pair<long long, long long>> lent;
        for (const auto& i : investments) {
            const std::string name = i["borrowName"].stringValue();
            if (!byName.count(name)) {
                ADD_FAILURE() << "no project " << name;
                continue;
            }
            const Value& project = byName[name];
            EXPECT_EQ(i["apr"].stringValue(), project["apr"].stringValue()) << name;
            EXPECT_EQ(cents(i["borrowAccount"]), cents(project["account"])) << name;
            EXPECT_LE(i["createDate"].doubleValue(), now());
            EXPECT_GE(i["createDate"].doubleValue(), project["verifyTime"].doubleValue()) << name << ": invested before it was published";
            lent[name].first += cents(i["tenderAccount"]) + cents(i["interest"]);
            lent[name].second += cents(i["interest"]);
        }
        EXPECT_EQ(planned, lent);

        // Each fund record's balance follows from the one before; the newest is the balance.
        long long balance = 0;
        double last = 0;
        for (auto it = funds.rbegin(); it != funds.rend(); ++it) {
            balance += (*it)["sign"].intValue() * cents((*it)["money"]);
            EXPECT_EQ(cents((*it)["ableMoney"]), balance) << it->toJson();
            EXPECT_GE((*it)["createDate"].doubleValue(), last) << it->toJson();
            EXPECT_LE((*it)["createDate"].doubleValue(), now()) << it->toJson();
            last = (*it)["createDate"].doubleValue();
        }
        EXPECT_EQ(cents(centre["ableMoney"]), balance);
        return balance;
    }

    std::atomic<double> clockMs{0};
    std::unique_ptr<DemoService> service;
    std::unique_ptr<httplib::Client> client;
    std::string token;
};

}  // namespace

TEST_F(DemoDataTest, TheDemoUsersFiguresAndDatesHoldOnAnyDay) {
    const double days[] = {utcMillis(2026, 12, 15, 9, 30), utcMillis(2027, 3, 1, 0, 0, 30), utcMillis(2028, 2, 29, 23, 59), utcMillis(2024, 1, 1, 12)};
    for (double day : days) {
        SCOPED_TRACE(static_cast<long long>(day));
        token.clear();
        startOn(day);
        logIn(DemoState::kDemoPhone, DemoState::kDemoPassword);
        EXPECT_EQ(expectTheSumsAddUp(), 5000000) << "the README's balance";
        EXPECT_FALSE(list("/hkmx", "userRepaymentList", {{"status", "0"}}).empty()) << "instalments to come";

        // Projects: open while their raising window lasts, the others after it; those repaid
        // after their term; the home page features an open one.
        for (const auto& p : projects()) {
            SCOPED_TRACE(p["name"].stringValue());
            const double published = p["verifyTime"].doubleValue(), end = p["overDate"].doubleValue();
            const double termEnd = end + p["timeLimit"].doubleValue() * kDay;
            EXPECT_LE(published, now());
            EXPECT_EQ(end, published + std::atof(p["validTime"].stringValue().c_str()) * kDay);
            const std::string state = p["showBorrowStatus"].stringValue();
            if (state == "募集中") {
                EXPECT_GT(end, now());
            } else {
                EXPECT_LE(end, now());
            }
            if (state == "还款中") {
                EXPECT_GT(termEnd, now());
            }
            if (state == "已还完") {
                EXPECT_LE(termEnd, now());
            }
            // Its investors came while it was raising, and before now.
            const Value investors = get("/borrowTenderList/" + p["id"].stringValue(), {{"pageNumber", "1"}, {"pageSize", "100"}});
            for (const auto& t : investors["borrowTenderItemList"].elements()) {
                EXPECT_GE(t["createDate"].doubleValue(), published) << t.toJson();
                EXPECT_LE(t["createDate"].doubleValue(), std::min(end, now())) << t.toJson();
            }
        }
        const Value featured = get("/index")["indexBorrow"];
        EXPECT_EQ(featured["showBorrowStatus"].stringValue(), "募集中");
        EXPECT_GT(featured["overDate"].doubleValue(), now());

        // Every record lies in the past; the withdrawals of this month (UTC) are counted.
        for (const auto& [path, key] : std::vector<std::pair<std::string, const char*>>{
                 {"/rechargeList", "userRechargesList"}, {"/cashList", "userCashList"}, {"/awardCash", "cashList"}, {"/friendsList", "friendList"}}) {
            for (const auto& r : list(path, key)) EXPECT_LE(r["createDate"].doubleValue(), now()) << path << r.toJson();
        }
        std::time_t t = static_cast<std::time_t>(now() / 1000);
        std::tm tm{};
        gmtime_r(&t, &tm);
        const double monthStart = utcMillis(tm.tm_year + 1900, tm.tm_mon + 1, 1);
        long long thisMonth = 0;
        for (const auto& c : list("/cashList", "userCashList")) {
            thisMonth += c["createDate"].doubleValue() >= monthStart;
            EXPECT_EQ(c["status"].intValue(), 1);
            EXPECT_LE(c["rechargeDate"].doubleValue(), now());
        }
        EXPECT_EQ(get("/cashTo")["userCashChargeTimes"].longLongValue(), thisMonth);

        // Red packets: the unused ones still good, the expired one past its end.
        for (const auto& h : list("/hbList", "userHongbaoItem")) {
            if (h["status"].intValue() == 0) {
                EXPECT_GT(h["endTime"].doubleValue(), now()) << h.toJson();
            }
            if (h["status"].intValue() == 2) {
                EXPECT_LT(h["endTime"].doubleValue(), now()) << h.toJson();
            }
        }
        // The platform's notices and activities are dated in the past.
        for (const auto& a : list("/activity", "activityList")) EXPECT_LE(a["startTime"].doubleValue(), now()) << a.toJson();
        for (const auto& a : list("/articleList/app_site_notice", "articleItemList"))
            EXPECT_LE(a["createDate"].doubleValue(), now()) << a.toJson();
        service->stop();
    }
}

// An investment adds its principal and its interest to the money to come, as
// instalments; a withdrawal waits for the bank; the days pay what comes due.
TEST_F(DemoDataTest, MovingMoneyKeepsTheSumsAndTheDaysPayWhatComesDue) {
    startOn(utcMillis(2026, 12, 15, 9, 30));
    logIn(DemoState::kDemoPhone, DemoState::kDemoPassword);
    const long long before = expectTheSumsAddUp();
    const long long waitingBefore = cents(get("/userCenter")["repaymentMoney"]);

    struct Case {
        const char* project;
        const char* amount;
        long long interest;  // cents: 2000 at 12.00% for 30 days, at 10.60% for 180 days
        size_t instalments;
    };
    const Case cases[] = {{"1001", "2000", 2000, 1}, {"1004", "2000", 10600, 6}};
    long long waiting = waitingBefore;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.project);
        const size_t toComeBefore = list("/hkmx", "userRepaymentList", {{"status", "0"}}).size();
        Value answer = post(std::string("/investDo/") + c.project, {{"tenderMoney", c.amount}, {"safepwd", DemoState::kDemoPayPassword}, {"hongbaoArray", ""}});
        ASSERT_EQ(answer["rcd"].stringValue(), "R0001") << answer.toJson();
        waiting += 200000 + c.interest;
        EXPECT_EQ(cents(get("/userCenter")["repaymentMoney"]), waiting);
        EXPECT_EQ(cents(list("/tzjl", "userTenderList").front()["interest"]), c.interest);
        EXPECT_EQ(list("/hkmx", "userRepaymentList", {{"status", "0"}}).size(), toComeBefore + c.instalments);
        expectTheSumsAddUp();
    }

    // A withdrawal leaves the balance at once and is "审核中" (no date of payment) until the bank pays it.
    ASSERT_EQ(get("/cashSave", {{"cashMoney", "500"}, {"safepwd", DemoState::kDemoPayPassword}})["rcd"].stringValue(), "R0001");
    const long long monthBefore = 1;  // the sample's own withdrawal, three days before
    EXPECT_EQ(get("/cashTo")["userCashChargeTimes"].longLongValue(), monthBefore + 1);
    Value asked = list("/cashList", "userCashList").front();
    EXPECT_EQ(asked["status"].intValue(), 0);
    EXPECT_EQ(asked["statusShow"].stringValue(), "审核中");
    EXPECT_FALSE(asked.has("rechargeDate"));
    const long long balance = expectTheSumsAddUp();
    EXPECT_EQ(balance, before - 2 * 200000 - 50000);
    later(30 * 1000.0);
    EXPECT_EQ(list("/cashList", "userCashList").front()["status"].intValue(), 0) << "half a minute later";
    later(31 * 1000.0);
    Value paid = list("/cashList", "userCashList").front();
    EXPECT_EQ(paid["status"].intValue(), 1);
    EXPECT_EQ(paid["statusShow"].stringValue(), "提现成功");
    EXPECT_EQ(paid["rechargeDate"].doubleValue(), asked["createDate"].doubleValue() + DemoState::kWithdrawalSettleMillis);
    EXPECT_EQ(expectTheSumsAddUp(), balance) << "the bank's payment moves no more money";

    // A month on, three instalments have been paid, each on its day: the whole of the 30-day
    // investment, the first month's interest of the 180-day one (106.00 over six months: 17.67)
    // and the sample's own next one (75.00); the open projects are still open.
    later(31 * kDay);
    const long long instalments = 202000 + 1767 + 7500;
    EXPECT_EQ(expectTheSumsAddUp(), balance + instalments);
    const Value centre = get("/userCenter");
    EXPECT_EQ(cents(centre["repaymentMoney"]), waiting - instalments);
    int paidInstalments = 0;
    for (const auto& f : list("/accountDetailList", "userAccDetailList"))
        paidInstalments += f["typeShow"].stringValue() == "回款" && f["createDate"].doubleValue() > utcMillis(2026, 12, 15, 9, 30);
    EXPECT_EQ(paidInstalments, 3);
    for (const auto& p : projects()) {
        if (p["showBorrowStatus"].stringValue() != "募集中") continue;
        EXPECT_GT(p["overDate"].doubleValue(), now()) << p["name"].stringValue();
        EXPECT_EQ(p["overDate"].doubleValue(), p["verifyTime"].doubleValue() + std::atof(p["validTime"].stringValue().c_str()) * kDay);
    }
}

// "新手注册送88元红包": a member who registers gets it, and so has the newcomer of the sample.
TEST_F(DemoDataTest, ANewMemberGetsTheRegistrationOffersRedPackets) {
    startOn(utcMillis(2026, 12, 15, 9, 30));
    bool offered = false;
    for (const auto& a : list("/activity", "activityList")) offered = offered || a["title"].stringValue() == "新手注册送88元红包";
    EXPECT_TRUE(offered);

    ASSERT_EQ(post("/sendPCode", {{"phoneReg", "13912345678"}})["rcd"].stringValue(), "R0001");
    Value registered = post("/reg", {{"user.phone", "13912345678"}, {"user.password", "pass1234"}, {"codeReg", DemoState::kSmsCode}});
    ASSERT_EQ(registered["rcd"].stringValue(), "R0001") << registered.toJson();
    for (const char* phone : {"13912345678", DemoState::kNewcomerPhone}) {
        SCOPED_TRACE(phone);
        logIn(phone, std::string(phone) == "13912345678" ? "pass1234" : DemoState::kDemoPassword);
        long long total = 0;
        const auto unused = list("/hbList", "userHongbaoItem", {{"status", "0"}});
        for (const auto& h : unused) {
            total += cents(h["money"]);
            EXPECT_EQ(h["sourceString"].stringValue(), "注册红包");
            EXPECT_GT(h["endTime"].doubleValue(), now());
        }
        EXPECT_EQ(total, 8800);
        EXPECT_EQ(unused.size(), 4u);
    }
}

// A binding's confirmation binds the card of its own order: a first signing's order
// settled after a second card was signed binds neither, and the second one's binds
// the second card.
TEST_F(DemoDataTest, ABindingConfirmationBindsTheCardOfItsOwnOrder) {
    startOn(utcMillis(2026, 12, 15, 9, 30));
    logIn(DemoState::kNewcomerPhone, DemoState::kDemoPassword);
    ASSERT_EQ(post("/userReal", {{"user.realName", "李新"}, {"user.cardId", "110101199203041238"}, {"user.payPassword", "pay12345"}})["rcd"]
                  .stringValue(),
              "R0001");
    // Signs a card and takes its order to the gateway: the trade number to confirm.
    auto sign = [&](const std::string& card) {
        Value order = post("/bankSignSave", {{"btype", "0"}, {"cashBank.cardNo", card}, {"cashBank.bankName", "中国建设银行"},
                                             {"cashBank.branch", "北京分行"}, {"bankId", "8"}, {"realName", "李新"},
                                             {"idNo", "110101199203041238"}, {"cardNo", card}, {"safepwd", "pay12345"}});
        EXPECT_EQ(order["rcd"].stringValue(), "R0001") << order.toJson();
        httplib::Params form;
        for (const auto& [k, v] : order["reqData"].members()) form.emplace(k, v.stringValue());
        auto paid = client->Post("/gateway/pay", form);
        EXPECT_TRUE(paid);
        return paid ? Value::parse(paid->body)["tradeNo"].stringValue() : std::string();
    };
    auto confirm = [&](const std::string& tradeNo) {
        auto r = client->Post("/gateway/confirm", httplib::Params{{"tradeNo", tradeNo}});
        EXPECT_TRUE(r);
        return r ? Value::parse(r->body)["retCode"].stringValue() : std::string();
    };
    const std::string first = sign("6217000010009876543");
    const std::string second = sign("6222020200112233445");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());

    EXPECT_EQ(confirm(first), "0000");
    Value bank = get("/bankTo");
    EXPECT_EQ(bank["status"].intValue(), 0) << "still being signed: " << bank.toJson();
    EXPECT_EQ(bank["cardNo"].stringValue(), "6222020200112233445") << bank.toJson();

    EXPECT_EQ(confirm(second), "0000");
    bank = get("/bankTo");
    EXPECT_EQ(bank["status"].intValue(), 1) << bank.toJson();
    EXPECT_EQ(bank["cardNo"].stringValue(), "6222020200112233445") << bank.toJson();
}

// The binding page asks to set a transaction password only while none is set,
// and a binding never replaces one silently.
TEST_F(DemoDataTest, TheBindingIsToldWhetherATransactionPasswordIsSet) {
    startOn(utcMillis(2026, 12, 15, 9, 30));
    logIn(DemoState::kNewcomerPhone, DemoState::kDemoPassword);
    EXPECT_EQ(get("/bankTo")["rcd"].stringValue(), "M0008_11") << "not verified yet";
    auto card = [&](const std::string& password) {
        return post("/bankSignSave", {{"btype", "0"}, {"cashBank.cardNo", "6217000010009876543"}, {"cashBank.bankName", "中国建设银行"},
                                      {"cashBank.branch", "北京分行"}, {"bankId", "8"}, {"realName", "李新"},
                                      {"idNo", "110101199203041238"}, {"cardNo", "6217000010009876543"}, {"safepwd", password}})["rcd"]
            .stringValue();
    };
    auto payPassword = [&] {
        std::lock_guard<std::recursive_mutex> lock(service->state().mu);
        return service->state().userByPhone(DemoState::kNewcomerPhone)->payPassword;
    };

    // Verified by the older page, which sets no password: the binding sets one.
    ASSERT_EQ(post("/userReal", {{"user.realName", "李新"}, {"user.cardId", "110101199203041238"}})["rcd"].stringValue(), "R0001");
    Value bank = get("/bankTo");
    EXPECT_TRUE(bank["status"].isNull()) << bank.toJson();
    EXPECT_TRUE(bank["cardNo"].isNull());

    // Verified, a second verification sets no password; the password form sets the
    // first one, and then the binding page is told, and must be given it.
    EXPECT_EQ(post("/userReal", {{"user.realName", "李新"}, {"user.cardId", "110101199203041238"}, {"user.payPassword", "pay12345"}})["rcd"]
                  .stringValue(),
              "M0008_14");
    EXPECT_EQ(payPassword(), "");
    ASSERT_EQ(post("/userSafePwdUpdate", {{"newPassword", "pay12345"}})["rcd"].stringValue(), "R0001");
    bank = get("/bankTo");
    EXPECT_EQ(bank["status"].intValue(), 0) << bank.toJson();
    EXPECT_FALSE(bank["status"].isNull());
    EXPECT_TRUE(bank["cardNo"].isNull()) << "no card being signed: the button stays 确认";
    EXPECT_EQ(card("other1234"), "M0005");
    EXPECT_EQ(payPassword(), "pay12345") << "kept";
    EXPECT_EQ(card("pay12345"), "R0001");
    EXPECT_EQ(payPassword(), "pay12345");
    bank = get("/bankTo");
    EXPECT_EQ(bank["status"].intValue(), 0) << "being signed";
    EXPECT_EQ(bank["cardNo"].stringValue(), "6217000010009876543");

    // The demo user: a bound card.
    logIn(DemoState::kDemoPhone, DemoState::kDemoPassword);
    EXPECT_EQ(get("/bankTo")["status"].intValue(), 1);
}
