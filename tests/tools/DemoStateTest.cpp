// The demo service's world: the demo user, users, sessions, SMS codes, the
// sample data, and the router that picks a handler for a request.
#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include <unistd.h>

#include "DemoState.h"
#include "foundation/Paths.h"

namespace {

// Fixture for the tests that need a ready world: each test gets its own DemoState, seeded from the
// sample data folder, with every line the state logs collected in `log` so tests can check what
// the operator would see.
class DemoStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder is set before seeding because seed reads the sample data from it. With a
        // folder that holds no sample data, seeding still makes the demo user but lists no
        // products, as DataFilesReadOnlyFromTheDataFolder shows.
        state.dataDir = LC_DEMO_DATA_DIR;
        // The log hook is installed before seed, so anything logged while seeding is captured too.
        // Tests read the newest line with log.back().
        state.logLine = [this](const std::string& line) { log.push_back(line); };
        state.seed();
    }
    DemoState state;
    std::vector<std::string> log;
};

// Money shown as text has digits, a dot and exactly two decimals. For example "5000.00" passes,
// while "5000", "5000.5" and the number 5000 do not. The pattern is rebuilt on every call, which
// is fine for the small product list.
bool isMoneyText(const Value& v) { return v.isString() && std::regex_match(v.rawString(), std::regex(R"(\d+\.\d\d)")); }

}  // namespace

// Checks the fixed login credentials and a ready state: real-name verified, a card bound, and
// 5000000 in balance. Balances are held in cents (a text of "50000.01" restores as 5000001 further
// down), so this is 50000.00. Each record list is non-empty so every page has something to show.
TEST_F(DemoStateTest, TheDemoUserIsReadyToLogInInvestAndWithdraw) {
    DemoUser* u = state.userByPhone("13800000000");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->userId, "1001");
    EXPECT_EQ(u->password, "abc12345");
    EXPECT_EQ(u->payPassword, "123456");
    EXPECT_EQ(u->realStatus, 1);
    EXPECT_FALSE(u->realName.empty());
    EXPECT_TRUE(u->bankBound);
    EXPECT_FALSE(u->cardNo.empty());
    EXPECT_EQ(u->balance, 5000000);
    EXPECT_FALSE(u->investments.empty());
    EXPECT_FALSE(u->recharges.empty());
    EXPECT_FALSE(u->repayments.empty());
    EXPECT_FALSE(u->hongbao.empty());
    // Record keys as the pages read them.
    EXPECT_TRUE(u->investments[0].has("borrowName"));
    EXPECT_TRUE(u->investments[0].has("tenderAccount"));
    EXPECT_TRUE(u->repayments[0].has("repaymentDate"));
    EXPECT_TRUE(u->hongbao[0].has("endTime"));
}

// Re-seeding is a full reset. Added users, open sessions and sent SMS codes all disappear, and the
// demo user's balance and id return to their seeded values even after the test changed them.
TEST_F(DemoStateTest, SeedingAgainForgetsEveryoneElse) {
    state.addUser("13900000001", "pw123456");
    std::string token = state.openSession("13900000001");
    state.sendSmsCode("13900000001");
    state.userByPhone("13800000000")->balance = 100;
    state.seed();
    EXPECT_EQ(state.userByPhone("13900000001"), nullptr);
    EXPECT_EQ(state.userByToken(token), nullptr);
    EXPECT_TRUE(state.smsCodes.empty());
    EXPECT_EQ(state.userByPhone("13800000000")->balance, 5000000);
    EXPECT_EQ(state.userByPhone("13800000000")->userId, "1001");
}

// Ids are handed out in sequence after the demo user's 1001, so the first new user is 1002 and the
// next is 1003. A new user starts unverified, with no card bound and a balance of 0.
TEST_F(DemoStateTest, NewUsersGetTheNextIdAndAnExistingPhoneIsNotReplaced) {
    DemoUser& a = state.addUser("13900000001", "first111");
    EXPECT_EQ(a.userId, "1002");
    EXPECT_EQ(a.password, "first111");
    EXPECT_EQ(a.realStatus, 0);
    EXPECT_EQ(a.balance, 0);
    EXPECT_FALSE(a.bankBound);
    EXPECT_EQ(state.addUser("13900000002", "x").userId, "1003");

    // Adding a phone that already exists returns the existing record itself (same address), and
    // its password stays as first set. The new password passed here is ignored.
    DemoUser& again = state.addUser("13900000001", "other222");
    EXPECT_EQ(&again, &a);
    EXPECT_EQ(again.password, "first111");
    EXPECT_EQ(state.userByPhone("13700000000"), nullptr);
}

// Each call to openSession makes a new token: 32 lowercase hex characters. Fifty calls for the
// same user give fifty distinct tokens, and every one of them stays valid at the same time.
TEST_F(DemoStateTest, SessionsAreRandomTokensThatNameTheirUserUntilClosed) {
    std::set<std::string> tokens;
    for (int i = 0; i < 50; ++i) {
        std::string t = state.openSession("13800000000");
        EXPECT_TRUE(std::regex_match(t, std::regex("[0-9a-f]{32}"))) << t;
        tokens.insert(t);
    }
    EXPECT_EQ(tokens.size(), 50u);

    // std::set keeps its tokens sorted, and all 50 are distinct. So begin() and rbegin() are two
    // different sessions of the same user, and closing the first must leave the second open.
    std::string token = *tokens.begin();
    ASSERT_NE(state.userByToken(token), nullptr);
    EXPECT_EQ(state.userByToken(token)->phone, "13800000000");
    state.closeSession(token);
    EXPECT_EQ(state.userByToken(token), nullptr);
    // Other sessions of the same user stay.
    EXPECT_NE(state.userByToken(*tokens.rbegin()), nullptr);

    // An empty token and tokens that were never issued all resolve to no user, without throwing.
    for (const char* bad : {"", "(null)", "nosuchtoken"}) EXPECT_EQ(state.userByToken(bad), nullptr) << bad;
    // A session whose user is gone names nobody.
    state.sessions["orphan-token"] = "13000000000";
    EXPECT_EQ(state.userByToken("orphan-token"), nullptr);
}

// The code sent is always the fixed kSmsCode. It is stored under the phone it was sent to and
// written to the log in the exact form checked below, so an operator can read it.
TEST_F(DemoStateTest, SmsCodesAreTheDemosFixedCodeKeptPerPhoneAndLoggedForTheOperator) {
    std::string code = state.sendSmsCode("13900000001");
    EXPECT_EQ(code, DemoState::kSmsCode);
    EXPECT_EQ(code, "123456") << "the README gives it";
    EXPECT_EQ(state.smsCodes["13900000001"], code);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "SMS code for 13900000001: " + code);
    // Erasing the entry stands in for the code being used up. The next send, to a different phone,
    // must not bring the erased phone's entry back.
    state.smsCodes.erase("13900000001");  // a code is good once
    EXPECT_EQ(state.sendSmsCode("13900000002"), code);
    EXPECT_EQ(state.smsCodes.count("13900000001"), 0u) << "a code is kept only for the phone it was sent to";
}

// At least 25 sample products, each with the members the list and detail pages read. Money fields
// are two-decimal texts, schedule is a number from 0 to 100 that showSchedule repeats, and balance
// is account minus accountYes to within a cent.
TEST_F(DemoStateTest, ProductsCarryTheFieldsTheListAndTheDetailRead) {
    ASSERT_GE(state.products.size(), 25u);
    std::set<std::string> ids;
    bool newcomer = false, open = false, full = false, award = false;
    for (const auto& p : state.products) {
        SCOPED_TRACE(p.toJson());
        ids.insert(p["id"].stringValue());
        EXPECT_TRUE(p["name"].isString());
        EXPECT_TRUE(p["type"].isString());
        EXPECT_TRUE(isMoneyText(p["baseApr"]));
        EXPECT_TRUE(isMoneyText(p["awardApr"]));
        EXPECT_TRUE(isMoneyText(p["account"]));
        EXPECT_TRUE(isMoneyText(p["balance"]));
        EXPECT_TRUE(p["timeLimit"].isNumber());
        EXPECT_TRUE(p["lowestAccount"].isString());
        EXPECT_TRUE(p["schedule"].isNumber());
        EXPECT_GE(p["schedule"].doubleValue(), 0);
        EXPECT_LE(p["schedule"].doubleValue(), 100);
        EXPECT_EQ(p["showSchedule"].doubleValue(), p["schedule"].doubleValue());
        // The tolerance of 0.01 allows for the rounding of two-decimal texts. For example, account
        // "100000.00" with accountYes "25000.00" needs a balance of "75000.00".
        EXPECT_NEAR(p["balance"].doubleValue(), p["account"].doubleValue() - p["accountYes"].doubleValue(), 0.01);
        EXPECT_TRUE(p["styleName"].isString());
        EXPECT_TRUE(p["verifyTime"].isNumber());
        EXPECT_TRUE(p["borrowVerifyJson"].isObject());
        EXPECT_TRUE(p["borImage"].isArray());
        // These flags require the sample to cover at least one type "16" product, one with the
        // open status text, one fully subscribed at 100, and one with a non-zero award rate. That
        // way each branch of the pages has data.
        newcomer |= p["type"].stringValue() == "16";
        open |= p["showBorrowStatus"].stringValue() == "募集中";
        full |= p["schedule"].doubleValue() == 100;
        award |= p["awardApr"].intValue() != 0;
    }
    EXPECT_EQ(ids.size(), state.products.size());
    EXPECT_TRUE(newcomer && open && full && award);

    // Products are looked up by their id as text. An empty id and an unknown id both give nullptr.
    Value* p = state.product("1005");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((*p)["id"].intValue(), 1005);
    EXPECT_EQ(state.product(""), nullptr);
    EXPECT_EQ(state.product("999999"), nullptr);
}

TEST_F(DemoStateTest, DataFilesReadOnlyFromTheDataFolder) {
    namespace fs = std::filesystem;
    // The folder name includes the process id so that parallel test runs do not share it. "data"
    // is a subfolder, so that a file can sit beside it, outside the data folder.
    fs::path root = fs::temp_directory_path() / ("lc-demo-data-" + std::to_string(::getpid()));
    fs::path dir = root / "data";
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "good.json") << R"({"a":[1,2]})";
    std::ofstream(dir / "bad.json") << "{not json";
    std::ofstream(dir / "sub" / "inner.json") << "{}";
    // outside.json sits in the parent of the data folder, so the "../outside" lookup below would
    // reach it if names were not kept to plain file names inside dataDir.
    std::ofstream(dir.parent_path() / "outside.json") << "{}";
    state.dataDir = dir.string();

    // data(name) reads name + ".json" from dataDir. Here it reads good.json, parses it, and
    // indexes into it: the "a" array's second element is 2.
    EXPECT_EQ(state.data("good")["a"][1].intValue(), 2);
    // The same reference comes back on a second call, so a file is parsed once and then served
    // from a cache.
    EXPECT_EQ(&state.data("good"), &state.data("good"));  // parsed once
    // A file that does not parse gives an absent Value, not an exception, and logs a line naming
    // the file.
    EXPECT_TRUE(state.data("bad").isAbsent());
    EXPECT_NE(std::find(log.begin(), log.end(), "data/bad.json is not JSON; ignored"), log.end());
    // Missing files, an empty name, subfolders with either slash, and any ".." are all absent.
    // Only plain names directly inside dataDir are read.
    for (const char* name : {"missing", "", "sub/inner", "../outside", "..", "sub\\inner"})
        EXPECT_TRUE(state.data(name).isAbsent()) << name;

    // Without the sample data the service still works, with nothing to list.
    state.seed();
    EXPECT_TRUE(state.products.empty());
    ASSERT_NE(state.userByPhone("13800000000"), nullptr);
    EXPECT_EQ(state.userByPhone("13800000000")->balance, 5000000);

    fs::remove_all(root);
}

// Fields are looked up in three places in order: the query first, then the form, then multipart
// parts. So the query's token wins over the form's. A part that carries a file name and type is an
// upload, not a field: param returns "" for it and has returns false.
TEST(DemoRequest, ParamsComeFromTheQueryThenTheFormThenPlainParts) {
    DemoRequest r;
    r.path = "/borrow/12";
    r.query = {{"token", "q-token"}, {"a", "1"}};
    r.form = {{"token", "f-token"}, {"b", "2"}};
    r.parts = {{"c", "", "", "3"}, {"file", "a.png", "image/png", "PNGDATA"}};
    EXPECT_EQ(r.token(), "q-token");
    EXPECT_EQ(r.param("a"), "1");
    EXPECT_EQ(r.param("b"), "2");
    EXPECT_EQ(r.param("c"), "3");
    EXPECT_EQ(r.param("file"), "");  // an uploaded file is no field
    EXPECT_FALSE(r.has("file"));
    EXPECT_TRUE(r.has("c"));
    EXPECT_FALSE(r.has("d"));
    // tail returns what follows a matching path prefix, here "12". It returns "" when the path
    // does not start with that prefix.
    EXPECT_EQ(r.tail("/borrow/"), "12");
    EXPECT_EQ(r.tail("/article/"), "");
}

// Every JSON reply is one object holding rcd (the result code) and rmg (the message). Any members
// passed to ok() are merged in at the top level beside them. A lost session answers with the code
// U0000. raw() bypasses the envelope and keeps the given status and content type.
TEST(DemoResponse, EnvelopesCarryTheCodeTheMessageAndTheMembers) {
    Value ok = Value::parse(DemoResponse::ok(Value::object({{"token", "t"}, {"list", Value::array({1})}})).body);
    EXPECT_EQ(ok["rcd"].stringValue(), "R0001");
    EXPECT_EQ(ok["token"].stringValue(), "t");
    EXPECT_EQ(ok["list"][0].intValue(), 1);
    Value plain = Value::parse(DemoResponse::ok().body);
    EXPECT_EQ(plain["rcd"].stringValue(), "R0001");
    EXPECT_EQ(plain["rmg"].stringValue(), "成功");
    Value lost = Value::parse(DemoResponse::sessionLost().body);
    EXPECT_EQ(lost["rcd"].stringValue(), "U0000");
    DemoResponse raw = DemoResponse::raw(503, "text/plain", "down");
    EXPECT_EQ(raw.status, 503);
    EXPECT_EQ(raw.contentType, "text/plain");
}

// Lookup order for a method and path: an exact path first, then the longest matching prefix.
// Routes registered with get/post match only that method; any/anyPrefix match every method.
// Registering the same exact path again replaces the earlier handler.
TEST(DemoRouter, ExactPathsWinThenTheLongestPrefixForTheMethod) {
    DemoRouter router;
    std::string hit;
    // Each handler records its name in `hit`, so running the handler that find returns shows which
    // registration matched.
    auto mark = [&hit](const char* name) {
        return [&hit, name](const DemoRequest&, DemoState&) {
            hit = name;
            return DemoResponse::ok();
        };
    };
    router.get("/borrow", mark("list"));
    router.getPrefix("/borrow/", mark("detail"));
    router.getPrefix("/borrow/12/", mark("tenders"));
    router.post("/login", mark("login"));
    router.any("/logout", mark("logout"));
    // Prefixes are plain string prefixes, not path segments: "/article" also matches
    // "/articleList/3", as the table expects.
    router.anyPrefix("/article", mark("article"));
    router.get("/borrow", mark("list-override"));

    struct Case { const char* method; const char* path; const char* handler; };
    // Expected results include "/borrow/12/page2" going to the longer "/borrow/12/" prefix. POST
    // to a GET-only prefix, GET to a POST-only path, an unknown path and an empty path all find
    // nothing.
    const Case cases[] = {
        {"GET", "/borrow", "list-override"},
        {"GET", "/borrow/12", "detail"},
        {"GET", "/borrow/12/page2", "tenders"},
        {"POST", "/borrow/12", nullptr},
        {"POST", "/login", "login"},
        {"GET", "/login", nullptr},
        {"GET", "/logout", "logout"},
        {"POST", "/logout", "logout"},
        {"GET", "/articleList/3", "article"},
        {"GET", "/nothing", nullptr},
        {"GET", "", nullptr},
    };
    DemoState state;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const DemoHandler* h = router.find(c.method, c.path);
        if (!c.handler) {
            EXPECT_EQ(h, nullptr);
            continue;
        }
        // find returns a pointer into the router, so the handler is called to learn which
        // registration it is. A null result for an expected handler stops the test here.
        ASSERT_NE(h, nullptr);
        (*h)(DemoRequest{}, state);
        EXPECT_EQ(hit, c.handler);
    }
}

// A snapshot captures users, with all their fields, records and extra members, plus open sessions,
// products and the next user id. Restoring it into another seeded state replaces that state's
// world with the saved one.
TEST_F(DemoStateTest, ASnapshotRestoresUsersSessionsAndProducts) {
    DemoUser& fresh = state.addUser("13900000001", "pw123456");
    fresh.payPassword = "654321";
    fresh.balance = 1250;
    fresh.investments.push_back(Value::object({{"borrowName", "x"}, {"tenderAccount", "100.00"}}));
    fresh.extra.set("note", "kept");
    std::string token = state.openSession("13900000001");
    state.products[0].set("balance", "1.00");
    // The snapshot goes through JSON text and back, so only what survives serialisation is tested,
    // just as with a saved file.
    Value saved = Value::parse(state.snapshot().toJson());

    DemoState other;
    other.dataDir = LC_DEMO_DATA_DIR;
    other.seed();
    ASSERT_TRUE(other.restore(saved));
    DemoUser* u = other.userByToken(token);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->phone, "13900000001");
    EXPECT_EQ(u->userId, "1002");
    EXPECT_EQ(u->password, "pw123456");
    EXPECT_EQ(u->payPassword, "654321");
    EXPECT_EQ(u->balance, 1250);
    ASSERT_EQ(u->investments.size(), 1u);
    EXPECT_EQ(u->investments[0]["tenderAccount"].stringValue(), "100.00");
    EXPECT_EQ(u->extra["note"].stringValue(), "kept");
    EXPECT_EQ(other.products[0]["balance"].stringValue(), "1.00");
    EXPECT_EQ(other.userByPhone("13800000000")->realStatus, 1);
    // The next id is saved too, so a user added after the restore gets 1003 and no restored id is
    // reused.
    EXPECT_EQ(other.addUser("13900000002", "x").userId, "1003") << "ids go on after the restored ones";

    // A snapshot without its next id (an older file, an edited one): a new member
    // still gets an id no one has.
    Value withoutNext = saved;
    // With nextUserId removed, restore must still give out an unused id. The expected 1003 is one
    // past the highest restored id, 1002.
    withoutNext.remove("nextUserId");
    DemoState third;
    third.dataDir = LC_DEMO_DATA_DIR;
    third.seed();
    ASSERT_TRUE(third.restore(withoutNext));
    EXPECT_EQ(third.addUser("13900000002", "x").userId, "1003");

    // Something that is no snapshot leaves the state alone.
    for (const char* bad : {"null", "{}", R"({"users":{},"products":[],"sessions":{}})", R"([1,2])"}) {
        // Each bad input is rejected whole, and the earlier restored session still resolves. This
        // includes the object with users as an object instead of a list.
        SCOPED_TRACE(bad);
        EXPECT_FALSE(other.restore(Value::parse(bad)));
        EXPECT_NE(other.userByToken(token), nullptr);
    }
}

namespace {
// A folder of its own for the state file tests.
struct StateFolder {
    // mkdtemp swaps the XXXXXX for a unique suffix, writing it into the string's own buffer, and
    // creates the folder. If that fails, path stays empty.
    StateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lc-demo-state-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : "";
    }
    // The error_code overload keeps the destructor from throwing if removal fails.
    ~StateFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Returns the folder's entry names sorted, so a test can compare the exact set of files with
    // no dependence on listing order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string path;
};
}  // namespace

// The target is first made a symlink to another file. Saving must replace the link itself and
// leave the file it pointed to untouched. The result must be readable and writable by the owner
// only, with no stray files left in the folder.
TEST_F(DemoStateTest, TheStateFileIsPrivateFromItsFirstByteAndNeverFollowsALink) {
    StateFolder dir;
    const std::string file = dir.path + "/demo-service.json";
    const std::string elsewhere = dir.path + "/elsewhere.txt";
    std::ofstream(elsewhere) << "someone else's";
    std::filesystem::create_symlink(elsewhere, file);
    // Whatever the umask: never a moment readable by others (a later chmod would leave one).
    const mode_t old = ::umask(0);
    std::string error;
    const bool saved = state.saveFile(file, "print-1", &error);
    ::umask(old);
    ASSERT_TRUE(saved) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's");
    // Exactly the two expected names: no temporary file is left behind by the save.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"demo-service.json", "elsewhere.txt"}));

    // A save that cannot be made says why, with the system's reason.
    EXPECT_FALSE(state.saveFile(elsewhere + "/demo-service.json", "print-1", &error));
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
}

// loadFile sorts every outcome into a Loaded value and writes a note. Missing (with an empty
// note), Restored, OtherSample, Damaged, NoState and Unreadable are all covered below.
TEST_F(DemoStateTest, TheStateFileComesBackOrSaysWhyItCannot) {
    StateFolder dir;
    const std::string file = dir.path + "/demo-service.json";
    std::string note = "unset";
    // The note starts as "unset", so this proves that a missing file clears the note rather than
    // leaving it as it was.
    EXPECT_EQ(state.loadFile(file, "print-1", &note), DemoState::Loaded::Missing);
    EXPECT_EQ(note, "");

    const std::string token = state.openSession(DemoState::kDemoPhone);
    ASSERT_TRUE(state.saveFile(file, "print-1"));
    std::ifstream in(file, std::ios::binary);
    const std::string whole(std::istreambuf_iterator<char>(in), {});

    DemoState other;
    other.dataDir = LC_DEMO_DATA_DIR;
    other.seed();
    // Saved under other sample data: no state this sample can use, kept aside as
    // any such state is (the next save would write over it), and named.
    EXPECT_EQ(other.loadFile(file, "print-2", &note), DemoState::Loaded::OtherSample);
    EXPECT_EQ(note, file + " was saved under other sample data (the sample data changed since); kept as " + file +
                        ".damaged; starting afresh");
    EXPECT_EQ(other.userByToken(token), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
    std::ifstream keptAside(file + ".damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptAside), {}), whole);
    // Once the kept copy is moved back, loading it with the matching print restores it, session
    // included.
    std::filesystem::rename(file + ".damaged", file);
    EXPECT_EQ(other.loadFile(file, "print-1", &note), DemoState::Loaded::Restored);
    EXPECT_NE(other.userByToken(token), nullptr);

    // The saved file with its top level, its state or the demo member's record edited.
    using Edit = std::function<void(Value&)>;
    // These helpers rebuild the saved file with one edit. file_ edits the top-level object. state_
    // edits a copy of its "state" member and sets it back. member edits the user whose phone is
    // kDemoPhone. record edits the first entry of one of that user's lists. Each copy is set back,
    // because edits are made to copies.
    auto file_ = [&](const Edit& edit) {
        Value saved = Value::parse(whole);
        edit(saved);
        return saved.toJson();
    };
    auto state_ = [&](const Edit& edit) {
        return file_([&](Value& saved) {
            Value s = saved["state"];
            edit(s);
            saved.set("state", s);
        });
    };
    auto member = [&](const Edit& edit) {
        return state_([&](Value& s) {
            std::vector<Value> users = s["users"].elements();
            for (auto& u : users)
                if (u["phone"].stringValue() == DemoState::kDemoPhone) edit(u);
            s.set("users", Value::array(users));
        });
    };
    // The first record of a list of the demo member's.
    auto record = [&](const char* list, const Edit& edit) {
        return member([&](Value& u) {
            std::vector<Value> records = u[list].elements();
            edit(records.at(0));
            u.set(list, Value::array(records));
        });
    };

    // Damaged: cut short (a disk that filled up, a copy cut off), or JSON that is no
    // state to restore. Each is named with the real reason and kept aside, never
    // read as a state with zeros or blanks where its figures were, and never
    // written over by the next save.
    struct Case {
        std::string text;
        DemoState::Loaded loaded;
        std::string reason;
    };
    const std::string noState = file + " is damaged (JSON but no usable state: ";
    // Each case is a file text, the outcome expected, and a phrase the note must contain.
    // Top-level problems (no "seed", a non-object "state", wrong kinds of users/products/sessions)
    // and each user field are covered. Money must be a number or text of whole cents, not below
    // zero and within the range. Cut-short or empty text is Damaged; JSON that is no usable state
    // is NoState.
    const std::vector<Case> cases = {
        {whole.substr(0, whole.size() / 2), DemoState::Loaded::Damaged, "is damaged (cut short or not JSON"},
        {"", DemoState::Loaded::Damaged, "is damaged (empty"},
        {R"([1,2,3])", DemoState::Loaded::NoState, noState + "no \"seed\")"},
        {file_([](Value& f) { f.remove("seed"); }), DemoState::Loaded::NoState, noState + "no \"seed\")"},
        {file_([](Value& f) { f.set("state", Value::null()); }), DemoState::Loaded::NoState, noState + "\"state\" is no object)"},
        {R"({"seed":"print-1","state":{"users":1}})", DemoState::Loaded::NoState, "\"users\" is not a list of records"},
        {state_([](Value& s) { s.set("users", Value::object()); }), DemoState::Loaded::NoState, "\"users\" is not a list of records"},
        {state_([](Value& s) { s.set("products", 3); }), DemoState::Loaded::NoState, "\"products\" is not a list of records"},
        {state_([](Value& s) { s.remove("sessions"); }), DemoState::Loaded::NoState, "\"sessions\" is not an object"},
        {state_([&](Value& s) {
             // A session's value must be the phone as text. The same digits stored as a number are
             // rejected.
             Value sessions = s["sessions"];
             sessions.set(token, 13800000000LL);
             s.set("sessions", sessions);
         }),
         DemoState::Loaded::NoState, "a session names no phone number"},
        {state_([](Value& s) { s.set("nextUserId", "1003"); }), DemoState::Loaded::NoState, "\"nextUserId\" is not a whole number"},
        {state_([](Value& s) {
             // Appending a copy of users[1] makes users[2] repeat its phone, and the note names
             // the later entry.
             Value users = s["users"];
             users.append(users[1]);
             s.set("users", users);
         }),
         DemoState::Loaded::NoState, "users[2] repeats a phone number"},
        {member([](Value& u) { u.set("balance", "lots"); }), DemoState::Loaded::NoState, "users[1].balance is no amount of money)"},
        {member([](Value& u) { u.set("balance", true); }), DemoState::Loaded::NoState, "users[1].balance is no amount of money)"},
        {member([](Value& u) { u.set("frozen", Value::null()); }), DemoState::Loaded::NoState, "users[1].frozen is no amount of money)"},
        // Money is whole cents within the demo's range: a fraction of a cent, or a
        // figure past the range, is no figure the demo can hold.
        {member([](Value& u) { u.set("balance", 0.005); }), DemoState::Loaded::NoState, "users[1].balance holds a fraction of a cent)"},
        {member([](Value& u) { u.set("balance", 50000.009); }), DemoState::Loaded::NoState,
         "users[1].balance holds a fraction of a cent)"},
        {member([](Value& u) { u.set("earned", 1e-7); }), DemoState::Loaded::NoState, "users[1].earned holds a fraction of a cent)"},
        {member([](Value& u) { u.set("balance", 1e17); }), DemoState::Loaded::NoState,
         "users[1].balance is past the range of the demo's money)"},
        {member([](Value& u) { u.set("collectMoney", 1e308); }), DemoState::Loaded::NoState,
         "users[1].collectMoney is past the range of the demo's money)"},
        {member([](Value& u) { u.set("autoInvestMax", "10000000000000.00"); }), DemoState::Loaded::NoState,
         "users[1].autoInvestMax is past the range of the demo's money)"},
        {member([](Value& u) {
             // Each figure alone is within range, since the balance is exactly the top. But the
             // user's balance, frozen and money to come are also checked as a sum, and adding 0.01
             // frozen pushes the sum past kMaxCents.
             u.set("balance", 9999999999999.99);
             u.set("frozen", 0.01);
         }),
         DemoState::Loaded::NoState, "users[1]'s balance, frozen money and money to come are past the range of the demo's money)"},
        // The figures the service reads of records and products, by their kinds.
        {record("investments", [](Value& r) { r.set("tenderAccount", "lots"); }), DemoState::Loaded::NoState,
         "users[1].investments[0].tenderAccount is no amount of money)"},
        {record("recharges", [](Value& r) { r.set("money", "100.005"); }), DemoState::Loaded::NoState,
         "users[1].recharges[0].money holds a fraction of a cent)"},
        {record("repayments", [](Value& r) { r.remove("waitTotal"); }), DemoState::Loaded::NoState,
         "users[1].repayments[0] has no \"waitTotal\")"},
        {record("hongbao", [](Value& r) { r.set("status", "0"); }), DemoState::Loaded::NoState,
         "users[1].hongbao[0].status is not a whole number)"},
        {record("cashes", [](Value& r) { r.set("createDate", 1e300); }), DemoState::Loaded::NoState,
         "users[1].cashes[0].createDate is not a time)"},
        {record("friends", [](Value& r) { r.set("uadSumMoney", Value::array()); }), DemoState::Loaded::NoState,
         "users[1].friends[0].uadSumMoney is no amount of money)"},
        {state_([](Value& s) {
             // Product figures are checked like a user's. The note names the product by its index
             // in the saved list.
             std::vector<Value> products = s["products"].elements();
             products[2].set("balance", 1e17);
             s.set("products", Value::array(products));
         }),
         DemoState::Loaded::NoState, "products[2].balance is past the range of the demo's money)"},
        {member([](Value& u) {
             // Stored orders keep amounts as whole cents, so the text "lots" is refused with the
             // cents wording rather than as no amount of money.
             Value extra = u["extra"];
             extra.set("payOrders", Value::object({{"CZ1", Value::object({{"kind", "recharge"}, {"amount", "lots"}})}}));
             u.set("extra", extra);
         }),
         DemoState::Loaded::NoState, "users[1].extra.payOrders.CZ1.amount is not a whole number of cents)"},
        {member([](Value& u) { u.set("realStatus", "1"); }), DemoState::Loaded::NoState, "users[1].realStatus is not a whole number"},
        {member([](Value& u) { u.set("bankBound", 1); }), DemoState::Loaded::NoState, "users[1].bankBound is not true or false"},
        {member([](Value& u) { u.set("payPassword", 123456); }), DemoState::Loaded::NoState, "users[1].payPassword is not a text"},
        {member([](Value& u) { u.remove("payPassword"); }), DemoState::Loaded::NoState, "users[1] has no \"payPassword\""},
        {member([](Value& u) { u.remove("balance"); }), DemoState::Loaded::NoState, "users[1] has no \"balance\""},
        {member([](Value& u) { u.set("phone", ""); }), DemoState::Loaded::NoState, "users[1] has an empty phone or user id"},
        {member([](Value& u) { u.set("funds", Value::array({Value(1)})); }), DemoState::Loaded::NoState,
         "users[1].funds is not a list of records"},
        {member([](Value& u) { u.set("extra", Value::array()); }), DemoState::Loaded::NoState, "users[1].extra is not an object"},
    };
    // Each case starts from a fresh seeded state. The .damaged copy from the previous case is
    // removed first, so the comparison below sees only this case's text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::filesystem::remove(file + ".damaged");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        DemoState fresh;
        fresh.dataDir = LC_DEMO_DATA_DIR;
        fresh.seed();
        EXPECT_EQ(fresh.loadFile(file, "print-1", &note), c.loaded);
        EXPECT_NE(note.find(c.reason), std::string::npos) << note;
        // A damaged or unusable file must never be reported as a sample-data change.
        EXPECT_EQ(note.find("other sample data"), std::string::npos) << note;
        EXPECT_EQ(fresh.userByToken(token), nullptr);
        ASSERT_NE(fresh.userByPhone(DemoState::kDemoPhone), nullptr) << "the fresh state stays";
        EXPECT_EQ(fresh.userByPhone(DemoState::kDemoPhone)->balance, 5000000);
        EXPECT_EQ(fresh.userByPhone(DemoState::kDemoPhone)->payPassword, DemoState::kDemoPayPassword);
        // Kept aside whole, so that the next save writes a new file beside it.
        std::ifstream kept(file + ".damaged", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.text);
        EXPECT_NE(note.find("; kept as " + file + ".damaged; starting afresh"), std::string::npos) << note;
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // The table's edits leave a usable state usable: the whole file as saved
    // restores, with money as a number or a text of whole cents, any up to the top
    // of the range, as written.
    struct Held {
        // A money value as written in the file and the cents it must restore as.
        Value written;
        long long cents;
    };
    // Numbers and texts both convert to cents. 12.5 gives 1250 and "50000.01" gives 5000001. The
    // double 0.07, which binary cannot hold exactly, still restores as 7, so small binary error is
    // rounded away while a real fraction like 0.005 is refused. The top of the range is kMaxCents.
    const Held held[] = {{12.5, 1250}, {"50000.01", 5000001}, {9999999999999.99, DemoMoney::kMaxCents}, {0.07, 7}, {0, 0}};
    for (const Held& h : held) {
        SCOPED_TRACE(h.written.toJson());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << member([&](Value& u) {
            u.set("balance", h.written);
            // With money to come at zero, even the top balance keeps the user's combined figures
            // within range.
            u.set("collectMoney", 0.0);  // all of the member's money within the range
        });
        // Loading into `other`, which already holds a restored state, shows that a load replaces
        // the whole world each time.
        EXPECT_EQ(other.loadFile(file, "print-1", &note), DemoState::Loaded::Restored) << note;
        EXPECT_EQ(other.userByPhone(DemoState::kDemoPhone)->balance, h.cents);
    }

    // A state file that cannot be read is named with the system's reason.
    std::filesystem::remove(file);
    // A folder where the file should be cannot be read as a file, so the result is Unreadable and
    // the note carries the system's message (EISDIR).
    std::filesystem::create_directory(file);
    EXPECT_EQ(other.loadFile(file, "print-1", &note), DemoState::Loaded::Unreadable);
    EXPECT_NE(note.find("Is a directory"), std::string::npos) << note;
}

namespace {

// Converts a money value, number or text, to cents as the state itself does, so the checks below
// use the same rounding.
long long centsOf(const Value& money) { return DemoMoney::of(money); }

// Each fund record's balance follows from the one before by its signed amount,
// and the last one is the user's balance.
void expectFundsAddUp(const DemoUser& u) {
    // Walks the fund records in order and keeps a running sum of sign times money. Each record's
    // ableMoney must equal that sum: for example, +5000.00 then -120.50 gives 500000 and then
    // 487950. Dates must never go backwards. The last record must hold the user's balance, and its
    // total must be balance plus frozen plus money to come.
    ASSERT_FALSE(u.funds.empty());
    long long balance = 0;
    for (size_t i = 0; i < u.funds.size(); ++i) {
        const Value& f = u.funds[i];
        balance += f["sign"].intValue() * centsOf(f["money"]);
        EXPECT_EQ(centsOf(f["ableMoney"]), balance) << "record " << i << ": " << f.toJson();
        if (i > 0) {
            EXPECT_GE(f["createDate"].doubleValue(), u.funds[i - 1]["createDate"].doubleValue()) << i;
        }
    }
    EXPECT_EQ(balance, u.balance);
    EXPECT_EQ(centsOf(u.funds.back()["total"]), u.balance + u.frozen + u.collectMoney);
}

// The fund record of a movement: its kind, its day and its amount.
bool hasFund(const DemoUser& u, const char* kind, const Value& date, long long cents) {
    // True if some fund record has this kind text, exactly this createDate and this amount in
    // cents. Dates are compared as doubles for exact equality, so a movement's record must carry
    // the same timestamp as the movement itself.
    return std::any_of(u.funds.begin(), u.funds.end(), [&](const Value& f) {
        return f["typeShow"].stringValue() == kind && f["createDate"].doubleValue() == date.doubleValue() && centsOf(f["money"]) == cents;
    });
}

}  // namespace

// The seeded books agree with each other. Every top-up, withdrawal and investment has a matching
// fund record (matched by its kind text, date and amount), and the fund records add up to the
// balance.
TEST_F(DemoStateTest, TheDemoUsersRecordsAddUp) {
    const DemoUser& u = *state.userByPhone(DemoState::kDemoPhone);
    expectFundsAddUp(u);
    for (const auto& r : u.recharges) EXPECT_TRUE(hasFund(u, "充值", r["createDate"], centsOf(r["money"]))) << r.toJson();
    for (const auto& c : u.cashes) EXPECT_TRUE(hasFund(u, "提现", c["createDate"], centsOf(c["money"]))) << c.toJson();
    for (const auto& i : u.investments) EXPECT_TRUE(hasFund(u, "投资", i["createDate"], centsOf(i["tenderAccount"]))) << i.toJson();

    // Red packets end around today: the unused ones still ahead, the expired ones behind.
    const double now = state.now(), day = 24 * 3600 * 1000.0;
    bool unused = false, expired = false;
    for (const auto& h : u.hongbao) {
        const double end = h["endTime"].doubleValue();
        EXPECT_FALSE(h.has("endInDays"));
        EXPECT_LT(std::abs(end - now), 365 * day) << h.toJson();
        if (h["status"].intValue() == 0) {
            unused = true;
            EXPECT_GT(end, now + 30 * day) << h.toJson();
        } else if (h["status"].intValue() == 2) {
            expired = true;
            EXPECT_LT(end, now) << h.toJson();
        }
    }
    EXPECT_TRUE(unused && expired);
}

// What the service adds keeps the records adding up.
TEST_F(DemoStateTest, MovementsOfTheServiceKeepTheFundsAddingUp) {
    // Drives a withdrawal, an investment that uses a red packet, and a top-up through the gateway,
    // all through the registered handlers. Then it checks that the resulting fund records still
    // add up.
    DemoRouter router;
    registerWalletEndpoints(router);
    registerInvestEndpoints(router);
    // Handlers that need a base URL get one. Every call here goes straight to a handler through
    // the router, so nothing is contacted over the network.
    state.baseUrl = "http://127.0.0.1:9";
    const std::string token = state.openSession(DemoState::kDemoPhone);
    // Builds a request the way the service would see it. App paths get "/rest" in front of the raw
    // target and the session token added. Gateway paths get neither. GET fields go in the query
    // and others in the form. If no route matches, the result is an empty Value, so the checks
    // that follow fail without a crash.
    auto call = [&](const std::string& method, const std::string& path, std::map<std::string, std::string> fields) {
        DemoRequest req;
        req.method = method;
        req.path = path;
        req.rawTarget = path.rfind("/gateway/", 0) == 0 ? path : "/rest" + path;
        if (path.rfind("/gateway/", 0) != 0) fields["token"] = token;
        (method == "GET" ? req.query : req.form) = std::move(fields);
        const DemoHandler* handler = router.find(method, path);
        EXPECT_TRUE(handler) << path;
        return handler ? Value::parse((*handler)(req, state).body) : Value();
    };
    DemoUser& u = *state.userByPhone(DemoState::kDemoPhone);
    // Withdrawing 120.5 takes 12050 cents, and it needs the demo pay password.
    ASSERT_EQ(call("GET", "/cashSave", {{"cashMoney", "120.5"}, {"safepwd", "123456"}})["rcd"].stringValue(), "R0001");
    const Value red = u.hongbao.front();
    // Invests 5000.00 (500000 cents) in product 1001 and names the first red packet by its number.
    // The packet's money is taken off what the balance pays.
    ASSERT_EQ(call("POST", "/investDo/1001", {{"tenderMoney", "5000"}, {"safepwd", "123456"}, {"hongbaoArray", red["hbNo"].stringValue()}})["rcd"]
                  .stringValue(),
              "R0001");
    // A top-up creates an order whose reqData is posted to the gateway as a form. The gateway
    // answers with a trade number, and confirming that number with retCode "0000" is what credits
    // the 88.00.
    Value order = call("POST", "/rechargeSave", {{"userAccountRecharge.money", "88"}, {"safepwd", "123456"}, {"cardNo", u.cardNo}});
    std::map<std::string, std::string> form;
    for (const auto& [k, v] : order["reqData"].members()) form[k] = v.stringValue();
    const std::string tradeNo = call("POST", "/gateway/pay", form)["tradeNo"].stringValue();
    ASSERT_EQ(call("POST", "/gateway/confirm", {{"tradeNo", tradeNo}})["retCode"].stringValue(), "0000");
    // For example, with a 50.00 packet: 5000000 - 12050 = 4987950, then -495000 = 4492950, then
    // +8800 = 4501750.
    EXPECT_EQ(u.balance, 5000000 - 12050 - (500000 - centsOf(red["money"])) + 8800);
    // The three movements each added one fund record, in the order they happened.
    const std::vector<std::string> kinds = {u.funds[u.funds.size() - 3]["typeShow"].stringValue(),
                                            u.funds[u.funds.size() - 2]["typeShow"].stringValue(), u.funds.back()["typeShow"].stringValue()};
    EXPECT_EQ(kinds, (std::vector<std::string>{"提现", "投资", "充值"}));
    long long balance = 0;
    for (const auto& f : u.funds) {
        balance += f["sign"].intValue() * centsOf(f["money"]);
        EXPECT_EQ(centsOf(f["ableMoney"]), balance) << f.toJson();
    }
    EXPECT_EQ(balance, u.balance);
}

// What the app would read wrong, or the demo would carry on from wrongly, is
// damaged state, kept aside and named as any damaged state: an id past int (the
// app reads ids so; the next member's would wrap), money below zero (a balance,
// a frozen sum, a gateway or card order's amount, a record's money), and a
// status outside its set (the real-name status, the records' states, the
// wrong-password counts, a gateway order's kind).
TEST_F(DemoStateTest, IdsPastIntMoneyBelowZeroAndStatusesOutsideTheirSetAreDamaged) {
    StateFolder dir;
    const std::string file = dir.path + "/demo-service.json";
    ASSERT_TRUE(state.saveFile(file, "print-1"));
    // The file as saved is the base text that every case below edits.
    const Value whole = Value::parse(Paths::readFile(file));
    using Edit = std::function<void(Value&)>;
    auto withState = [&](const Edit& edit) {
        Value saved = whole, s = whole["state"];
        edit(s);
        saved.set("state", s);
        return saved.toJson();
    };
    auto member = [&](const Edit& edit) {
        return withState([&](Value& s) {
            std::vector<Value> users = s["users"].elements();
            edit(users.at(1));
            s.set("users", Value::array(users));
        });
    };
    auto record = [&](const char* list, const Edit& edit) {
        return member([&](Value& u) {
            std::vector<Value> records = u[list].elements();
            edit(records.at(0));
            u.set(list, Value::array(records));
        });
    };
    // Stores one order under extra[key] as {"CZ1": o}. Both gateway orders ("payOrders") and card
    // orders ("cardPayOrders") are kept this way.
    auto order = [&](const char* key, const Value& o) {
        return member([&](Value& u) {
            Value extra = u["extra"];
            extra.set(key, Value::object({{"CZ1", o}}));
            u.set("extra", extra);
        });
    };
    // A valid gateway order. gatewayOrder changes one of its members, so each case breaks exactly
    // one rule.
    const Value aGatewayOrder = Value::object({{"kind", "recharge"}, {"amount", 10000}, {"paid", false}});
    auto gatewayOrder = [&](const char* key, const Value& v) {
        Value o = aGatewayOrder;
        o.set(key, v);
        return order("payOrders", o);
    };
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    // Ids must be whole numbers from 1 to 2147483647, and "-5" or 2^31 fails. Money fields refuse
    // negatives. Stored order amounts must be non-negative whole cents. Sets hold realStatus to 0
    // or 1 and the password counts to 0 to 5. A recharge status of 3 or a hongbao status of 3 is
    // refused, while a cash status of 3 is held below. A fund sign of 0 is refused. Every case
    // must give NoState.
    const Case cases[] = {
        {"a user id past int", member([](Value& u) { u.set("userId", "2147483648"); }), "users[1].userId is not an id"},
        {"a user id of many digits", member([](Value& u) { u.set("userId", "99999999999999999999"); }), "users[1].userId is not an id"},
        {"a user id that is no number", member([](Value& u) { u.set("userId", "-5"); }), "users[1].userId is not an id"},
        {"the next id past int", withState([](Value& s) { s.set("nextUserId", 2147483648LL); }), "\"nextUserId\" is not an id"},
        {"the next id below one", withState([](Value& s) { s.set("nextUserId", 0); }), "\"nextUserId\" is not an id"},
        {"a product id past int",
         withState([](Value& s) {
             // 4294967296 is 2^32, past what an int can hold, so the product id is refused.
             std::vector<Value> products = s["products"].elements();
             products.at(0).set("id", 4294967296LL);
             s.set("products", Value::array(products));
         }),
         "products[0].id is not an id"},
        {"a red packet's number past int", record("hongbao", [](Value& r) { r.set("hbNo", 2147483648LL); }),
         "users[1].hongbao[0].hbNo is not an id"},
        {"a balance below zero", member([](Value& u) { u.set("balance", -3); }), "users[1].balance is below zero"},
        {"a frozen sum below zero", member([](Value& u) { u.set("frozen", "-0.01"); }), "users[1].frozen is below zero"},
        {"money to come below zero", member([](Value& u) { u.set("collectMoney", -100.0); }), "users[1].collectMoney is below zero"},
        {"a record's money below zero", record("recharges", [](Value& r) { r.set("money", "-50.00"); }),
         "users[1].recharges[0].money is below zero"},
        {"a project's open sum below zero",
         withState([](Value& s) {
             // A product's open sum follows the same no-negative rule as a user's money, and here
             // it is written as text.
             std::vector<Value> products = s["products"].elements();
             products.at(0).set("balance", "-1.00");
             s.set("products", Value::array(products));
         }),
         "products[0].balance is below zero"},
        {"a gateway order's amount below zero", gatewayOrder("amount", -100), "users[1].extra.payOrders.CZ1.amount is not a whole number of cents"},
        {"a gateway order of another kind", gatewayOrder("kind", "refund"), "users[1].extra.payOrders.CZ1.kind is outside its set"},
        {"a gateway order neither paid nor not", gatewayOrder("paid", 1), "users[1].extra.payOrders.CZ1.paid is not true or false"},
        {"a card order's amount below zero", order("cardPayOrders", Value::object({{"amount", -1}, {"goods", "账户充值"}})),
         "users[1].extra.cardPayOrders.CZ1.amount is not a whole number of cents"},
        {"a real-name status of 7", member([](Value& u) { u.set("realStatus", 7); }), "users[1].realStatus is outside its set (0 to 1)"},
        {"a real-name status below zero", member([](Value& u) { u.set("realStatus", -1); }), "users[1].realStatus is outside its set"},
        {"a wrong-password count past the limit", member([](Value& u) { u.set("loginFails", 6); }),
         "users[1].loginFails is outside its set (0 to 5)"},
        {"a wrong-password count below zero", member([](Value& u) { u.set("payFails", -1); }), "users[1].payFails is outside its set"},
        {"a wrong-password count that is no number", member([](Value& u) { u.set("payFails", "2"); }),
         "users[1].payFails is not a whole number"},
        {"a top-up's status", record("recharges", [](Value& r) { r.set("status", 3); }), "users[1].recharges[0].status is outside its set"},
        {"a withdrawal's status", record("cashes", [](Value& r) { r.set("status", 5); }), "users[1].cashes[0].status is outside its set"},
        {"an instalment's status", record("repayments", [](Value& r) { r.set("repaymentStatus", 2); }),
         "users[1].repayments[0].repaymentStatus is outside its set"},
        {"a red packet's status", record("hongbao", [](Value& r) { r.set("status", 3); }), "users[1].hongbao[0].status is outside its set"},
        {"a fund movement's direction", record("funds", [](Value& r) { r.set("sign", 0); }), "users[1].funds[0].sign is outside its set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file + ".damaged");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        DemoState fresh;
        fresh.dataDir = LC_DEMO_DATA_DIR;
        fresh.seed();
        std::string note;
        EXPECT_EQ(fresh.loadFile(file, "print-1", &note), DemoState::Loaded::NoState);
        EXPECT_NE(note.find(c.reason), std::string::npos) << note;
        EXPECT_NE(note.find("; kept as " + file + ".damaged"), std::string::npos) << note;
        EXPECT_EQ(Paths::readFile(file + ".damaged"), c.text);
        EXPECT_EQ(fresh.userByPhone(DemoState::kDemoPhone)->balance, 5000000) << "the fresh state stays";
    }
    // The edges of each set restore as written.
    const Case held[] = {
        {"the last id within int, the next one held there",
         withState([](Value& s) {
             // The largest int id, with nextUserId held at that same value, is still a state that
             // restores. Registering after it must not wrap past int.
             std::vector<Value> users = s["users"].elements();
             users.at(0).set("userId", "2147483647");
             s.set("users", Value::array(users));
             s.set("nextUserId", 2147483647);
         }),
         ""},
        {"a count at the limit", member([](Value& u) { u.set("payFails", 5); }), ""},
        {"money of nothing", member([](Value& u) { u.set("frozen", 0); }), ""},
        {"an order of nothing", gatewayOrder("amount", 0), ""},
        {"a withdrawal cancelled", record("cashes", [](Value& r) { r.set("status", 3); }), ""},
    };
    for (const Case& c : held) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        DemoState fresh;
        fresh.dataDir = LC_DEMO_DATA_DIR;
        fresh.seed();
        std::string note;
        EXPECT_EQ(fresh.loadFile(file, "print-1", &note), DemoState::Loaded::Restored) << note;
        // No id wraps: a member is registered under an id within int or not at all.
        EXPECT_TRUE(!fresh.idsLeft() || fresh.addUser("13900000009", "x").userId != "-2147483648");
        EXPECT_GT(fresh.nextUserId, 0);
    }
    // Loading the edge file into the fixture's state leaves nextUserId at the top of int, so
    // idsLeft reports none.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << held[0].text;
    ASSERT_EQ(state.loadFile(file, "print-1"), DemoState::Loaded::Restored);
    EXPECT_FALSE(state.idsLeft()) << "no id left within int";
}

// The wrong-password counts are kept only where not zero: a state saved before
// they were kept loads (their zero), and a fresh world saves as it did, so its
// print of the sample data stays.
TEST_F(DemoStateTest, TheWrongPasswordCountsAreOptionalInTheSavedState) {
    // A freshly seeded world's snapshot contains no "Fails" member at all, so the counts are
    // written only when they are not zero.
    const std::string fresh = state.snapshot().toJson();
    EXPECT_EQ(fresh.find("Fails"), std::string::npos) << "a fresh world's state as before";
    DemoUser& member = *state.userByPhone(DemoState::kDemoPhone);
    member.loginFails = 3;
    member.payFails = 5;
    const Value saved = Value::parse(state.snapshot().toJson());
    DemoState other;
    other.dataDir = LC_DEMO_DATA_DIR;
    other.seed();
    ASSERT_TRUE(other.restore(saved));
    EXPECT_EQ(other.userByPhone(DemoState::kDemoPhone)->loginFails, 3);
    EXPECT_EQ(other.userByPhone(DemoState::kDemoPhone)->payFails, 5);
    // Restoring the snapshot without counts sets both back to 0, rather than keeping the 3 and 5
    // from the previous restore.
    ASSERT_TRUE(other.restore(Value::parse(fresh)));
    EXPECT_EQ(other.userByPhone(DemoState::kDemoPhone)->loginFails, 0);
    EXPECT_EQ(other.userByPhone(DemoState::kDemoPhone)->payFails, 0);
}

// Seeding does not run what it made through the state's checks (they are for
// what is read back): the sample data is held to them here instead.
TEST_F(DemoStateTest, TheSampleDataIsAUsableState) {
    // restore reports through `why` the reason it refuses, which the failure message prints.
    std::string why;
    DemoState other;
    other.dataDir = LC_DEMO_DATA_DIR;
    other.seed();
    // The fixture's freshly seeded snapshot goes through the same checks a saved file does, and it
    // must pass them.
    EXPECT_TRUE(other.restore(Value::parse(state.snapshot().toJson()), &why)) << why;
}
