// The demo service over loopback HTTP: routing, 404s, pictures, decoding of
// queries, forms and uploads, the session endpoints of the demo user, and what
// it logs.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "DemoService.h"
#include "DemoState.h"
#include "InProcessRunner.h"
#include "SourcePaths.h"
#include "TestDates.h"
#include "foundation/Paths.h"
#include "foundation/Value.h"

namespace {

class DemoServiceTest : public ::testing::Test {
protected:
    // Each test starts from a service with no extra routes and quiet logging; a test that needs
    // its own routes or verbose output calls startWith again.
    void SetUp() override { startWith({}); }

    // Routes are added to the router before start(), so the service answers them from its first
    // request; the client is rebuilt because every start may be on a new port.
    void startWith(std::function<void(DemoRouter&)> routes, bool verbose = false) {
        // Stops any service started earlier before replacing it, so the old one no longer holds a
        // port when the unique_ptr is reset.
        if (service) service->stop();
        {
            // The log callback runs on the service's request threads, so the log vector is only
            // touched under logMutex, here and in logLines.
            std::lock_guard<std::mutex> lock(logMutex);
            log.clear();
        }
        DemoService::Options o;
        o.verbose = verbose;
        o.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log.push_back(line);
        };
        service = std::make_unique<DemoService>(o);
        if (routes) routes(service->router());
        ASSERT_TRUE(service->start());
        ASSERT_GT(service->port(), 0);
        client = std::make_unique<httplib::Client>("127.0.0.1", service->port());
    }

    // A failed request gives no result, and an empty Value then takes the place of a parsed body,
    // so the field checks fail instead of dereferencing nothing.
    Value json(const httplib::Result& r) { return r ? Value::parse(r->body) : Value(); }

    // Posts the login as a form, with an empty deviceToken field, and returns the parsed answer.
    Value login(const std::string& phone, const std::string& password) {
        return json(client->Post("/rest/login", httplib::Params{{"username", phone}, {"password", password}, {"deviceToken", ""}}));
    }

    // Returns a copy taken under the lock, so the caller can read it while request threads go on
    // appending.
    std::vector<std::string> logLines() {
        std::lock_guard<std::mutex> lock(logMutex);
        return log;
    }

    std::unique_ptr<DemoService> service;
    std::unique_ptr<httplib::Client> client;
    std::mutex logMutex;
    std::vector<std::string> log;
};

// Reads four bytes at the offset as a big-endian unsigned number, as PNG stores its lengths and
// sizes. For example, bytes 00 00 00 08 give 8. Each byte is cast to unsigned char first, so a
// byte such as 0x89 is not sign-extended into the upper bits.
uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t)(unsigned char)s[at] << 24 | (uint32_t)(unsigned char)s[at + 1] << 16 |
           (uint32_t)(unsigned char)s[at + 2] << 8 | (uint32_t)(unsigned char)s[at + 3];
}

}  // namespace

TEST_F(DemoServiceTest, AddressesNameTheLoopbackPort) {
    std::string port = std::to_string(service->port());
    EXPECT_EQ(service->baseUrl(), "http://127.0.0.1:" + port);
    EXPECT_EQ(service->serviceBase(), "http://127.0.0.1:" + port + "/rest");
    EXPECT_EQ(service->pictureBase(), "http://127.0.0.1:" + port + "/mobile");
    EXPECT_TRUE(service->running());
    // A port that is taken cannot be had twice.
    DemoService::Options o;
    // The second service asks for the port the first one already listens on, so its start must
    // fail.
    o.port = service->port();
    o.log = [](const std::string&) {};
    DemoService second(o);
    EXPECT_FALSE(second.start());
}

TEST_F(DemoServiceTest, UnknownEndpointsAndPathsAre404WithTheEnvelope) {
    // Covers an unknown endpoint, the bare service prefix, a prefix other than /rest, the root and
    // the bare picture prefix: each gets the same JSON envelope with status 404.
    for (const char* path : {"/rest/noSuchEndpoint", "/rest", "/other/login", "/", "/mobile"}) {
        SCOPED_TRACE(path);
        auto r = client->Get(path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 404);
        Value v = Value::parse(r->body);
        EXPECT_EQ(v["rcd"].stringValue(), "E404");
        EXPECT_EQ(v["rmg"].stringValue(), "no such endpoint");
    }
    // The login is a POST only.
    auto r = client->Get("/rest/login");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
}

// Any path under /mobile, whatever its folder, name or extension, answers the same generated
// picture.
TEST_F(DemoServiceTest, EveryPictureAddressAnswersASmallValidPng) {
    std::string first;
    for (const char* path : {"/mobile/upload/avatar/demo.png", "/mobile/upload/borrow/1001/1.png", "/mobile/x.jpg",
                             "/mobile/%E5%9B%BE%E7%89%87.png"}) {
        SCOPED_TRACE(path);
        auto r = client->Get(path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->get_header_value("Content-Type"), "image/png");
        const std::string& png = r->body;
        // 33 bytes is the 8-byte signature plus the IHDR chunk (4 length, 4 type, 13 data and 4
        // checksum bytes), the least a PNG with a header can hold.
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        // Bytes 8 to 11 hold the IHDR length, so the type sits at 12, the width at 16 and the
        // height at 20.
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(be32(png, 16), 8u);  // width
        EXPECT_EQ(be32(png, 20), 8u);  // height
        // The last chunk ends with its 4-byte type and 4-byte checksum, so the type starts 8 bytes
        // before the end.
        EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    }
}

TEST(DemoPng, ChunksCarryTheirChecksumsAndTheStoredPixels) {
    // The checksum of IEND (no data) is fixed by the format: AE 42 60 82.
    std::string png = DemoService::solidPng(0x102030, 2);
    EXPECT_EQ(png.substr(png.size() - 4), std::string("\xae\x42\x60\x82", 4));
    // IDAT: zlib header, one stored block, rows of filter byte + RGB.
    size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The chunk's length is stored in the 4 bytes just before its type, so be32 at idat - 4 gives
    // the size of the compressed data after "IDAT".
    std::string z = png.substr(idat + 4, be32(png, idat - 4));
    EXPECT_EQ(z.substr(0, 2), "\x78\x01");
    EXPECT_EQ(z[2], '\x01');
    // The raw rows start at offset 7: two zlib header bytes, one block header byte, then the
    // stored block's 2-byte length and its 2-byte complement. They run 14 bytes: two rows, each
    // one filter byte plus two pixels of three colour bytes, so 2 × (1 + 6).
    std::string raw = z.substr(7, 14);
    EXPECT_EQ(raw, std::string("\0\x10\x20\x30\x10\x20\x30\0\x10\x20\x30\x10\x20\x30", 14));
}

TEST_F(DemoServiceTest, QueriesFormsAndUploadsArriveDecoded) {
    DemoRequest seen;
    startWith([&seen](DemoRouter& router) {
        // The handler copies the whole request into seen, so the checks below see exactly what the
        // service passed to a handler.
        router.anyPrefix("/echo", [&seen](const DemoRequest& req, DemoState&) {
            seen = req;
            return DemoResponse::ok();
        });
    });
    // Without this the client would encode the percent signs again, and the service would receive
    // a different target from the one under test.
    client->set_url_encode(false);  // sent as written
    // The query holds a '+' inside a value, and an encoded '&' and '=' inside another, so decoding
    // must happen after the query is split into pairs or the amp value would be cut.
    auto r = client->Get("/rest/echo/%E4%B8%AD?name=%E7%8E%8B+%E5%B0%8F&amp=a%26b%3Dc&token=(null)");
    ASSERT_TRUE(r);
    EXPECT_EQ(seen.method, "GET");
    // The handler's path comes without the /rest prefix the service is mounted under, and is
    // percent-decoded.
    EXPECT_EQ(seen.path, "/echo/中");
    EXPECT_EQ(seen.tail("/echo/"), "中");
    EXPECT_EQ(seen.param("name"), "王 小");
    EXPECT_EQ(seen.param("amp"), "a&b=c");
    // The literal "(null)" reaches the handler unchanged as a token; the echo route does not treat
    // it as a missing one.
    EXPECT_EQ(seen.token(), "(null)");
    // rawTarget keeps the target as it was sent, still encoded, with the '+' not yet turned into a
    // space.
    EXPECT_NE(seen.rawTarget.find("%E7%8E%8B+%E5%B0%8F"), std::string::npos);

    // A form body is decoded like a query: a dotted field name is kept whole as the key, and a '+'
    // becomes a space.
    r = client->Post("/rest/echo", "user.realName=%E7%8E%8B%E5%B0%8F%E6%98%8E&money=1+2&token=abc",
                     "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.form.at("user.realName"), "王小明");
    EXPECT_EQ(seen.param("money"), "1 2");
    EXPECT_EQ(seen.token(), "abc");

    // The file's data holds a NUL byte, so it is built with an explicit length of 8; without it
    // the string would end after "PNG".
    httplib::MultipartFormDataItems items = {{"token", "tok", "", ""}, {"file", std::string("PNG\0DATA", 8), "head.png", "image/png"}};
    r = client->Post("/rest/echo/upload", items);
    ASSERT_TRUE(r);
    // Both parts arrive, the plain token field as well as the file, and the token is also read
    // from the multipart body.
    ASSERT_EQ(seen.parts.size(), 2u);
    EXPECT_EQ(seen.token(), "tok");
    EXPECT_EQ(seen.parts[1].name, "file");
    EXPECT_EQ(seen.parts[1].fileName, "head.png");
    EXPECT_EQ(seen.parts[1].contentType, "image/png");
    EXPECT_EQ(seen.parts[1].data, std::string("PNG\0DATA", 8));
}

TEST_F(DemoServiceTest, AHandlerThatThrowsAnswers500AndTheServiceGoesOn) {
    startWith([](DemoRouter& router) {
        // The handler's exception must not escape into the HTTP library; the service turns it into
        // a 500 answer with the E500 envelope.
        router.get("/boom", [](const DemoRequest&, DemoState&) -> DemoResponse { throw std::runtime_error("bad data"); });
    });
    auto r = client->Get("/rest/boom");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 500);
    EXPECT_EQ(Value::parse(r->body)["rcd"].stringValue(), "E500");
    // A login after the failure shows the service still answers new requests.
    EXPECT_EQ(login("13800000000", "abc12345")["rcd"].stringValue(), "R0001");
}

TEST_F(DemoServiceTest, TheDemoUserLogsInAndTheTokenOpensTheUserCentre) {
    Value answer = login("13800000000", "abc12345");
    ASSERT_EQ(answer["rcd"].stringValue(), "R0001");
    EXPECT_EQ(answer["userId"].stringValue(), "1001");
    std::string token = answer["token"].stringValue();
    // A login token is 32 characters long; the unknown-token case further down uses a 32-character
    // string so that only the lookup can reject it.
    ASSERT_EQ(token.size(), 32u);

    Value centre = json(client->Get("/rest/userCenter?token=" + token));
    EXPECT_EQ(centre["rcd"].stringValue(), "R0001");
    EXPECT_EQ(centre["username"].stringValue(), "13800000000");
    EXPECT_EQ(centre["realStatus"].intValue(), 1);
    EXPECT_EQ(centre["ableMoney"].stringValue(), "50000.00");
    EXPECT_TRUE(centre["litpic"].isString());
    EXPECT_TRUE(centre.has("totalIncome"));
    EXPECT_TRUE(centre.has("tenderTime"));
    EXPECT_TRUE(centre.has("repaymentTime"));

    // Each login is its own session.
    std::string second = login("13800000000", "abc12345")["token"].stringValue();
    // A second login gives a new token, and the first one still opens the user centre, so a new
    // session does not end the one before.
    EXPECT_NE(second, token);
    EXPECT_EQ(json(client->Get("/rest/userCenter?token=" + token))["rcd"].stringValue(), "R0001");
}

TEST_F(DemoServiceTest, WrongCredentialsOpenNoSessionAndUnknownTokensAreU0000) {
    struct Case { const char* phone; const char* password; };
    // The cases cover a wrong password, an empty password, a phone with no account, both fields
    // empty, and the right password in upper case, so the password check is case-sensitive.
    for (const Case& c : {Case{"13800000000", "wrong"}, Case{"13800000000", ""}, Case{"13900000000", "abc12345"},
                          Case{"", ""}, Case{"13800000000", "ABC12345"}}) {
        SCOPED_TRACE(std::string(c.phone) + "/" + c.password);
        Value answer = login(c.phone, c.password);
        EXPECT_NE(answer["rcd"].stringValue(), "R0001");
        EXPECT_FALSE(answer["rmg"].stringValue().empty());
        EXPECT_FALSE(answer.has("token"));
    }
    {
        // The state is guarded by its own recursive mutex, which request threads also take, so the
        // test holds it while it reads the sessions.
        std::lock_guard<std::recursive_mutex> lock(service->state().mu);
        EXPECT_TRUE(service->state().sessions.empty());
    }
    // A missing token, an empty one, the literal "(null)" and a well-formed token that no login
    // issued all get U0000 rather than an error status.
    for (const char* query : {"", "?token=", "?token=(null)", "?token=0123456789abcdef0123456789abcdef"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(json(client->Get(std::string("/rest/userCenter") + query))["rcd"].stringValue(), "U0000");
    }
}

TEST_F(DemoServiceTest, TheFirstStartReportIsAnswered) {
    // Empty deviceToken and placeName values are accepted.
    auto r = client->Post("/rest/firstStarting", "appType=0&deviceToken=&placeName=", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(Value::parse(r->body)["rcd"].stringValue(), "R0001");
}

TEST_F(DemoServiceTest, VerboseLogsMethodPathAndStatusButNeverTheFields) {
    startWith({}, true);
    login("13800000000", "abc12345");
    client->Get("/rest/userCenter?token=(null)&password=abc12345");
    auto lines = logLines();
    ASSERT_GE(lines.size(), 2u);
    // Each verbose line is the method, the path without its query, an arrow and the status, so the
    // password sent in the query below never reaches the log.
    EXPECT_EQ(lines[lines.size() - 2], "POST /rest/login -> 200");
    EXPECT_EQ(lines.back(), "GET /rest/userCenter -> 200");
    // Checks every line, not only the last two, for the demo password.
    for (auto& l : lines) EXPECT_EQ(l.find("abc12345"), std::string::npos) << l;

    // Quiet by default: nothing but what the operator must see.
    startWith({});
    login("13800000000", "abc12345");
    EXPECT_TRUE(logLines().empty());
}

// A restart restores the state: a session opened before still opens the user
// centre. Saved under other sample data, the state is no state this sample can
// use: kept aside and named as a damaged one is, its run failing (stateLost).
TEST(DemoServiceState, ARestartKeepsSessionsAndAStateOfOtherSampleDataIsKeptAside) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps runs of the test at the same time from sharing a
    // state file.
    fs::path dir = fs::temp_directory_path() / ("lc-demo-state-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::string> log;
    DemoService::Options o;
    o.stateFile = (dir / "state.json").string();
    o.log = [&log](const std::string& line) { log.push_back(line); };

    // Each helper makes its own client, because every DemoService instance below listens on a port
    // of its own.
    auto loginToken = [](DemoService& s) {
        httplib::Client c("127.0.0.1", s.port());
        auto r = c.Post("/rest/login", httplib::Params{{"username", "13800000000"}, {"password", "abc12345"}});
        return r ? Value::parse(r->body)["token"].stringValue() : std::string();
    };
    auto centre = [](DemoService& s, const std::string& token) {
        httplib::Client c("127.0.0.1", s.port());
        auto r = c.Get("/rest/userCenter?token=" + token);
        return r ? Value::parse(r->body)["rcd"].stringValue() : std::string();
    };

    std::string token;
    {
        DemoService first(o);
        ASSERT_TRUE(first.start());
        token = loginToken(first);
        ASSERT_FALSE(token.empty());
        // Stopping the first service writes its state, so the token survives into the second
        // instance.
        first.stop();
        EXPECT_FALSE(first.stateLost());
    }
    // The state file holds session tokens, and is expected to be readable and writable by its
    // owner only (mode 0600).
    EXPECT_EQ(fs::status(o.stateFile).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    {
        DemoService second(o);
        ASSERT_TRUE(second.start());
        EXPECT_EQ(centre(second, token), "R0001");
        EXPECT_FALSE(second.stateLost());
    }

    // Other sample data: the saved world no longer fits it.
    const std::string saved = Paths::readFile(o.stateFile);
    fs::create_directories(dir / "data");
    // A sample folder whose products.json holds a single product, so the saved state no longer
    // fits the sample data.
    std::ofstream(dir / "data" / "products.json") << R"([{"id":1,"name":"only"}])";
    o.dataDir = (dir / "data").string();
    log.clear();
    {
        DemoService third(o);
        ASSERT_TRUE(third.start());
        // The session saved under the earlier sample data is gone: the old token is unknown in the
        // fresh state.
        EXPECT_EQ(centre(third, token), "U0000");
        EXPECT_TRUE(third.stateLost());
        std::lock_guard<std::recursive_mutex> lock(third.state().mu);
        // The fresh state is built from the new sample data: its one product.
        EXPECT_EQ(third.state().products.size(), 1u);
    }
    EXPECT_NE(std::find(log.begin(), log.end(),
                        o.stateFile + " was saved under other sample data (the sample data changed since); kept as " + o.stateFile +
                            ".damaged; starting afresh"),
              log.end());
    // The copy kept aside must be byte for byte the file as it was before this start.
    EXPECT_EQ(Paths::readFile(o.stateFile + ".damaged"), saved) << "kept aside whole";

    // A state file that is not JSON is no reason to fail.
    std::ofstream(o.stateFile) << "garbage";
    {
        DemoService fourth(o);
        ASSERT_TRUE(fourth.start());
        EXPECT_FALSE(loginToken(fourth).empty());
    }
    fs::remove_all(dir);
}

// In the runner, a state of other sample data kept aside fails the run as any
// stored file kept aside does (status 1, the copy named last); the copy of an
// earlier run fails nothing.
TEST(DemoServiceState, AStateOfOtherSampleDataKeptAsideFailsTheRunnersRun) {
    namespace fs = std::filesystem;
    // The folder is removed first so a copy kept aside by an earlier run of this test cannot
    // change the result.
    const fs::path dir = fs::temp_directory_path() / ("lc-demo-othersample-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const std::string script = (dir / "script.txt").string();
    // Each run writes the script over the last one and runs the client in process, with the state
    // kept under the data folder.
    auto run = [&](const std::string& lines) {
        std::ofstream(script, std::ios::binary | std::ios::trunc) << lines;
        return inprocess::lendclient({"--data", (dir / "data").string(), "--script", script});
    };
    // A login saves the state; then the state reads as saved under another sample.
    ASSERT_EQ(run("tap 关闭\ntab 2\ntype 请输入手机号码 13800000000\ntype 请输入登录密码 abc12345\ntap 登录\n").status, 0);
    const std::string file = (dir / "data" / "demo-service.json").string();
    Value saved = Value::parse(Paths::readFile(file));
    // The saved state carries a seed string for the sample data it was saved under; changing it
    // makes the next start take the file as saved under other sample data.
    ASSERT_TRUE(saved["seed"].isString()) << saved.toJson();
    saved.set("seed", "the print of an older sample");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << saved.toJson();

    const inprocess::Outcome o = run("show\n");
    // The run itself succeeds at what the script asks, yet ends with status 1 because a stored
    // file was kept aside.
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("demo-service: " + file + " was saved under other sample data"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("lendclient: what was stored is lost: kept aside as damaged demo-service.json.damaged\n"), std::string::npos)
        << o.err;
    EXPECT_EQ(Paths::readFile(file + ".damaged"), saved.toJson());
    // The third run finds only the copy left by the run before, and that alone does not fail it.
    EXPECT_EQ(run("show\n").status, 0);
    fs::remove_all(dir);
}

// A state file that is JSON but no usable state (a figure of the wrong kind) is
// named on standard error and kept aside: never read with a zero for the figure,
// and never written over by the next save, which starts a new file.
TEST(DemoServiceState, AStateFileThatIsNoUsableStateIsNamedAndKeptAside) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps parallel runs of the test apart.
    const fs::path dir = fs::temp_directory_path() / ("lc-demo-nostate-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    DemoService::Options o;
    o.stateFile = (dir / "demo-service.json").string();
    auto login = [](DemoService& s) {
        httplib::Client c("127.0.0.1", s.port());
        auto r = c.Post("/rest/login", httplib::Params{{"username", DemoState::kDemoPhone}, {"password", DemoState::kDemoPassword}});
        return r ? Value::parse(r->body)["token"].stringValue() : std::string();
    };
    auto balance = [](DemoService& s, const std::string& token) {
        httplib::Client c("127.0.0.1", s.port());
        auto r = c.Get("/rest/userCenter?token=" + token);
        return r ? Value::parse(r->body)["ableMoney"].stringValue() : std::string();
    };
    {
        // The first start only has to write a valid state file; its log lines are dropped.
        o.log = [](const std::string&) {};
        DemoService first(o);
        ASSERT_TRUE(first.start());
        ASSERT_FALSE(login(first).empty());
    }
    // The demo member's balance as a word.
    Value saved = Value::parse(Paths::readFile(o.stateFile));
    Value state = saved["state"];
    std::vector<Value> users = state["users"].elements();
    for (auto& u : users)
        if (u["phone"].stringValue() == DemoState::kDemoPhone) u.set("balance", "lots");
    state.set("users", Value::array(users));
    saved.set("state", state);
    const std::string damaged = saved.toJson();
    std::ofstream(o.stateFile, std::ios::binary | std::ios::trunc) << damaged;

    // With no log callback the service writes to standard error, which gtest captures until
    // GetCapturedStderr.
    o.log = nullptr;  // its lines go to standard error
    testing::internal::CaptureStderr();
    {
        DemoService second(o);
        ASSERT_TRUE(second.start());
        const std::string token = login(second);
        ASSERT_FALSE(token.empty());
        // The balance matches the seeded one, so the string was neither read as 0 nor kept.
        EXPECT_EQ(balance(second, token), "50000.00") << "a fresh state, not a balance read as 0";
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // The message names the first field that failed, by its place: users[1] is the demo member in
    // the saved users array.
    EXPECT_NE(err.find("demo-service: " + o.stateFile + " is damaged (JSON but no usable state: users[1].balance is no amount of money); kept as " +
                       o.stateFile + ".damaged; starting afresh"),
              std::string::npos)
        << err;
    // The damaged file is moved aside unchanged; the save after the login writes a new file
    // instead of writing over the old one.
    EXPECT_EQ(Paths::readFile(o.stateFile + ".damaged"), damaged) << "written over";
    // The new file is a state again: the next start restores it.
    EXPECT_TRUE(Value::parse(Paths::readFile(o.stateFile))["state"]["users"][1]["balance"].isNumber());
    fs::remove_all(dir);
}

// The state file follows what happened: a read writes nothing, a change is on disk
// before its answer, and a change that cannot be saved fails and is undone.
TEST(DemoServiceState, OnlyAChangeIsSavedAndBeforeItsAnswer) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("lc-demo-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> log;
    std::mutex logMutex;
    DemoService::Options o;
    o.stateFile = (dir / "state.json").string();
    // The log is shared with the service's request threads, so every access goes through logMutex.
    o.log = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        log.push_back(line);
    };
    DemoService service(o);
    ASSERT_TRUE(service.start());
    httplib::Client c("127.0.0.1", service.port());
    auto saved = [&] { return Value::parse(Paths::readFile(o.stateFile)); };
    // Counts the sessions written to the file, by the number of members of its sessions object.
    auto sessionsOnDisk = [&] { return saved()["state"]["sessions"].members().size(); };
    // Returns the file's inode, or 0 when the file cannot be read, so the test can tell whether
    // the file was replaced between two points.
    auto inode = [&] {
        struct stat st {};
        return ::stat(o.stateFile.c_str(), &st) == 0 ? st.st_ino : 0;
    };

    // Reads of a fresh state: nothing to save.
    for (const char* path : {"/rest/index", "/rest/borrow?pageNumber=1", "/rest/userCenter?token=none"}) ASSERT_TRUE(c.Get(path)) << path;
    // A fresh state served only reads, so no state file exists yet.
    EXPECT_FALSE(fs::exists(o.stateFile));

    // A login opens a session: saved by the time its answer is in.
    auto r = c.Post("/rest/login", httplib::Params{{"username", "13800000000"}, {"password", "abc12345"}});
    ASSERT_TRUE(r);
    const std::string token = Value::parse(r->body)["token"].stringValue();
    ASSERT_FALSE(token.empty());
    // The file holds the new token by the time the login answer has arrived, so the save happens
    // before the answer is sent.
    EXPECT_TRUE(saved()["state"]["sessions"][token].isString());
    const auto written = inode();

    // Reads of the member's pages leave the file as it is.
    for (const std::string& path : std::vector<std::string>{"/rest/userCenter?token=" + token, "/rest/index",
                                                         "/rest/accountDetailList?token=" + token + "&pageNumber=1"})
        ASSERT_TRUE(c.Get(path)) << path;
    // The inode is compared after the reads: a different one means the file was replaced.
    EXPECT_EQ(inode(), written) << "a read rewrote the state";

    // Now the file cannot be replaced: the next login fails and opens no session.
    fs::remove(o.stateFile);
    // A folder now stands where the state file goes, so a save that writes the file fails.
    fs::create_directories(o.stateFile + "/in-the-way");
    // Two failing logins in a row are needed to show the second failure is not logged again.
    for (int i = 0; i < 2; ++i) {
        auto refused = c.Post("/rest/login", httplib::Params{{"username", "13800000000"}, {"password", "abc12345"}});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 500);
        EXPECT_EQ(Value::parse(refused->body)["rcd"].stringValue(), "E500");
        // A failed save means the answer must not carry a token, since the session behind it was
        // not kept.
        EXPECT_TRUE(Value::parse(refused->body)["token"].isAbsent());
    }
    EXPECT_TRUE(service.stateLost());
    {
        std::lock_guard<std::recursive_mutex> lock(service.state().mu);
        // Only the session of the first login remains: each failed login's session was taken back
        // out of memory.
        EXPECT_EQ(service.state().sessions.size(), 1u) << "the failed logins' sessions were undone";
    }
    // Reads still answer; the failure was told once.
    auto centre = c.Get("/rest/userCenter?token=" + token);
    ASSERT_TRUE(centre);
    EXPECT_EQ(Value::parse(centre->body)["rcd"].stringValue(), "R0001");
    {
        std::lock_guard<std::mutex> lock(logMutex);
        // Two failures in a row produced a single "cannot save" line.
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) { return l.find("cannot save the state to") != std::string::npos; }),
                  1);
    }

    // With room again, a change is saved again.
    fs::remove_all(o.stateFile);
    r = c.Post("/rest/login", httplib::Params{{"username", "13800000000"}, {"password", "abc12345"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    // Two sessions on disk: the first login's and this one's; the refused logins added none.
    EXPECT_EQ(sessionsOnDisk(), 2u);

    // A failure after that success is a new one: told again.
    fs::remove(o.stateFile);
    fs::create_directories(o.stateFile + "/in-the-way");
    r = c.Post("/rest/login", httplib::Params{{"username", "13800000000"}, {"password", "abc12345"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 500);
    {
        std::lock_guard<std::mutex> lock(logMutex);
        // The failure after a successful save is a new one and is logged again, for two lines in
        // all.
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) { return l.find("cannot save the state to") != std::string::npos; }),
                  2);
    }
    // The folder is removed before stop() so that the final save can go through and the test
    // folder can then be deleted.
    fs::remove_all(o.stateFile);
    service.stop();
    fs::remove_all(dir);
}

namespace {

// A demo service keeping its state in a file of a fresh folder, its clock the test's.
struct KeptService {
    // Builds the service in a fresh folder named after the test and the process id, with its log
    // dropped.
    explicit KeptService(const std::string& name, double startMillis) : clockMs(startMillis) {
        dir = std::filesystem::temp_directory_path() / ("lc-demo-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        DemoService::Options o;
        o.stateFile = (dir / "state.json").string();
        o.log = [](const std::string&) {};
        stateFile = o.stateFile;
        service = std::make_unique<DemoService>(o);
        {
            std::lock_guard<std::recursive_mutex> lock(service->state().mu);
            // The lambda captures this, so the state reads clockMs on every call, and a test moves
            // time by storing to the atomic.
            service->state().clock = [this] { return clockMs.load(); };
            service->state().seed();
        }
        EXPECT_TRUE(service->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", service->port());
    }
    // Stops the service before removing the folder, so the save at stop has finished before the
    // folder goes.
    ~KeptService() {
        service->stop();
        std::filesystem::remove_all(dir);
    }
    // Parses the file each time, so each call sees what is on disk now, not a cached copy.
    Value saved() const { return Value::parse(Paths::readFile(stateFile))["state"]; }
    // The demo member as saved.
    Value member() const {
        // Returns an absent Value when no saved user has the demo phone.
        const Value state = saved();
        for (const auto& u : state["users"].elements())
            if (u["phone"].stringValue() == DemoState::kDemoPhone) return u;
        return Value();
    }
    Value get(const std::string& target) {
        auto r = client->Get(target);
        // Any answer other than 200 is a test failure, yet the body is still parsed so the caller
        // can show it.
        EXPECT_TRUE(r && r->status == 200) << target;
        return r ? Value::parse(r->body) : Value();
    }
    std::string logIn() {
        auto r = client->Post("/rest/login", httplib::Params{{"username", DemoState::kDemoPhone}, {"password", DemoState::kDemoPassword}});
        return r ? Value::parse(r->body)["token"].stringValue() : std::string();
    }

    std::filesystem::path dir;
    std::string stateFile;
    // Atomic because the service's request threads read the clock while the test thread moves it
    // forward.
    std::atomic<double> clockMs;
    std::unique_ptr<DemoService> service;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace

// Every request that changes what the state file keeps has it saved before its
// answer: one row for each route whose handler may change the state (the table
// must name them all), each leaving the file as the state in memory is; those
// that change nothing kept (an SMS code) leave the file as it was.
TEST(DemoServiceState, EveryRequestThatChangesTheStateIsSavedBeforeItsAnswer) {
    // The clock is fixed to a known moment, so every date in the seeded state is the same on every
    // run.
    KeptService kept("every", utcMillis(2026, 12, 15, 9, 30));
    const std::string token = kept.logIn();
    ASSERT_FALSE(token.empty());
    // The pay password is not const: a later row changes it and the rows after that one use the
    // new one.
    std::string pay = DemoState::kDemoPayPassword;
    const std::string code = DemoState::kSmsCode;
    auto post = [&](const std::string& target, httplib::Params form) {
        auto r = kept.client->Post(target, form);
        EXPECT_TRUE(r && r->status == 200) << target;
        return r ? Value::parse(r->body) : Value();
    };
    // Serialises the state in memory under its mutex, in the same form as the file's state, so the
    // two JSON strings can be compared directly.
    auto live = [&] {
        std::lock_guard<std::recursive_mutex> lock(kept.service->state().mu);
        return kept.service->state().snapshot().toJson();
    };
    auto onDisk = [&] { return kept.saved().toJson(); };
    // Success in either of the two answer styles: the R0001 envelope, or a retCode of 0000.
    auto ok = [](const Value& answer) { return answer["rcd"].stringValue() == "R0001" || answer["retCode"].stringValue() == "0000"; };

    // The rows run in order and pass values on through these variables: the registered member's
    // token, the gateway order, and its trade number.
    std::string member;  // the member registered below: its token
    Value order;         // the last gateway order, its trade number
    std::string tradeNo;
    // Each row names the method and route it covers, whether its change is kept in the file, how
    // to send it, and the rcd it must answer; a null rcd accepts either success style.
    struct Row {
        const char* method;
        const char* route;
        bool keeps;  // what it changes is kept in the file
        std::function<Value()> send;
        const char* rcd = "R0001";  // else any success
    };
    const std::vector<Row> rows = {
        {"POST", "/sendPCode", false, [&] { return post("/rest/sendPCode", {{"phoneReg", "13912345678"}}); }},
        {"POST", "/reg", true,
         [&] {
             Value answer = post("/rest/reg", {{"user.phone", "13912345678"}, {"user.password", "pass1234"}, {"codeReg", code}});
             member = answer["token"].stringValue();
             return answer;
         }},
        {"POST", "/sendPCodeb", false, [&] { return post("/rest/sendPCodeb", {{"phoneReg", "13912345678"}}); }},
        {"POST", "/checklogp", true,
         [&] {
             // The recovery ends the member's sessions: it logs in again with the new one.
             Value answer = post("/rest/checklogp", {{"phone", "13912345678"}, {"codeReg", code}});
             // After the recovery the member logs in again with the code itself as the password,
             // and the rows after it use that token.
             member = post("/rest/login", {{"username", "13912345678"}, {"password", code}})["token"].stringValue();
             return answer;
         }},
        {"*", "/userLoginPwdUpdate", true,
         [&] { return kept.get("/rest/userLoginPwdUpdate?oldPassword=" + code + "&newPassword=pass5678&token=" + member); }},
        {"POST", "/userReal", true,  // a failed attempt is counted
         [&] { return post("/rest/userReal", {{"token", member}, {"user.realName", "李新"}, {"user.cardId", "12345"}}); }, "M0008_12"},
        {"POST", "/userReal", true,
         [&] {
             return post("/rest/userReal", {{"token", member}, {"user.realName", "李新"}, {"user.cardId", "110101199203041238"},
                                            {"user.payPassword", "pay12345"}});
         }},
        {"*", "/userSafePwdUpdate", true,
         [&] { return kept.get("/rest/userSafePwdUpdate?oldPassword=pay12345&newPassword=pay56789&token=" + member); }},
        {"GET", "/sendPCodeUser", false, [&] { return kept.get("/rest/sendPCodeUser?token=" + member); }},
        {"POST", "/lostSafePwd", true,
         [&] { return post("/rest/lostSafePwd", {{"token", member}, {"oldPassword", "pass5678"}, {"codeReq", code}}); }},
        {"GET", "/lostSafePwd", true,
         [&] {
             // A code is asked for again before the GET form of the route runs.
             post("/rest/sendPCodeb", {{"phoneReg", "13912345678"}});
             return kept.get("/rest/lostSafePwd?newPassword=pay00000&codeReq=" + code + "&cardId=03041238&token=" + member);
         }},
        {"POST", "/login", true, [&] { return post("/rest/login", {{"username", "13912345678"}, {"password", "pass5678"}}); }},
        {"GET", "/logout", true, [&] { return kept.get("/rest/logout?token=" + member); }},
        // Its investors are made up once, then kept with the project.
        {"GET", "/borrowTenderList/", true,
         [&] { return kept.get("/rest/borrowTenderList/1002&pageNumber=1&pageSize=10&orderBy=&orderSort=&token=" + token); }},
        {"POST", "/investDo/", true,
         [&] {
             return post("/rest/investDo/1001",
                         {{"token", token}, {"tenderMoney", "1000"}, {"safepwd", pay}, {"clientType", "2"}, {"hongbaoArray", ""}});
         }},
        {"POST", "/zdtzSave", true,
         [&] {
             return post("/rest/zdtzSave", {{"token", token}, {"user.payPassword", pay}, {"userAuto.autoTenderStatus", "1"},
                                            {"userAuto.autoTenderMoneyTop", "100"}});
         }},
        {"GET", "/rechargeSave", true,
         [&] { return kept.get("/rest/rechargeSave?userAccountRecharge.money=100&cardNo=6217000010001234567&safepwd=" + pay + "&token=" + token); }},
        {"POST", "/rechargeSave", true,
         [&] {
             order = post("/rest/rechargeSave",
                          {{"token", token}, {"userAccountRecharge.money", "100"}, {"safepwd", pay}, {"cardNo", "6217000010001234567"}});
             return order;
         }},
        {"POST", "/gateway/pay", true,
         [&] {
             httplib::Params form;
             // Copies every field of the order's reqData into the gateway's form, as strings.
             for (const auto& [k, v] : order["reqData"].members()) form.emplace(k, v.stringValue());
             Value answer = post("/gateway/pay", form);
             tradeNo = answer["tradeNo"].stringValue();
             return answer;
         }, nullptr},
        {"POST", "/gateway/confirm", true, [&] { return post("/gateway/confirm", {{"tradeNo", tradeNo}}); }, nullptr},
        {"GET", "/cashSave", true, [&] { return kept.get("/rest/cashSave?cashMoney=10&safepwd=" + pay + "&token=" + token); }},
        {"POST", "/upHeadImg", true,
         [&] {
             httplib::MultipartFormDataItems parts = {{"imgFile", std::string("\xFF\xD8\xFF\xE0 a picture"), "a.jpg", "image/jpeg"}};
             auto r = kept.client->Post("/rest/upHeadImg?token=" + token, parts);
             return r ? Value::parse(r->body) : Value();
         }},
        {"POST", "/bankSignSave", true,  // the older form
         [&] {
             return post("/rest/bankSignSave", {{"token", token}, {"realName", "王小明"}, {"idNo", "110101199001011234"},
                                                {"cashBank.bankId", "1"}, {"cashBank.bankName", "中国工商银行"},
                                                {"cashBank.cardNo", "6222020000000000018"}, {"cashBank.branch", "北京分行"}});
         }},
        {"POST", "/bankSignSave", true,  // the live form: a new card signed, with the password set (one it takes)
         [&] {
             // Sets the pay password back to pay12345 first, and updates pay so the signing form
             // and any later row send the right one.
             kept.get("/rest/userSafePwdUpdate?oldPassword=" + pay + "&newPassword=pay12345&token=" + token);
             pay = "pay12345";
             return post("/rest/bankSignSave", {{"token", token}, {"realName", "王小明"}, {"idNo", "110101199001011234"}, {"bankId", "1"},
                                                {"cashBank.cardNo", "6222020000000000018"}, {"cashBank.branch", "上海分行"},
                                                {"cashBank.bankName", "中国工商银行"}, {"safepwd", pay}});
         }},
    };

    // Every route that may change the state has its row.
    std::set<std::pair<std::string, std::string>> changing, named;
    for (const auto& r : kept.service->router().list())
        if (!r.reader) changing.insert({r.method, r.path});
    // Rows that share a method and route collapse into one entry of the set, so two /userReal rows
    // still count as one route.
    for (const Row& row : rows) named.insert({row.method, row.route});
    EXPECT_EQ(named, changing);

    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.method) + " " + row.route);
        // Reads the file before the request so the row can show whether its request changed it.
        const std::string before = onDisk();
        const Value answer = row.send();
        if (row.rcd) {
            EXPECT_EQ(answer["rcd"].stringValue(), row.rcd) << answer.toJson();
        } else {
            EXPECT_TRUE(ok(answer)) << answer.toJson();
        }
        // The file must equal the state in memory as soon as the answer is in, so the save comes
        // before the answer.
        EXPECT_EQ(onDisk(), live()) << "a change not saved before its answer";
        if (row.keeps) {
            // A row that keeps a change must leave the file different, or the row did not exercise
            // its route.
            EXPECT_NE(onDisk(), before) << "nothing changed: the row tries nothing";
        } else {
            EXPECT_EQ(onDisk(), before);
        }
    }
}

// A request whose handler only reads never goes over the state to see whether to
// save it (the state in JSON is a large part of a request's cost): what a host
// changed directly waits for the next request that changes something, or the stop.
TEST(DemoServiceState, AReadNeverGoesOverTheStateToSaveIt) {
    KeptService kept("reads", utcMillis(2026, 12, 15, 9, 30));
    const std::string token = kept.logIn();
    ASSERT_FALSE(token.empty());
    // After the login the saved file holds the session, so the file exists before the host's
    // change.
    ASSERT_TRUE(kept.saved()["sessions"][token].isString());
    {
        std::lock_guard<std::recursive_mutex> lock(kept.service->state().mu);
        // A change made directly in memory is marked with changed(), but no request has run to
        // save it.
        kept.service->state().sessions["set-by-the-host"] = DemoState::kDemoPhone;
        kept.service->state().changed();
    }
    for (const std::string& path : {"/rest/userCenter?token=" + token, std::string("/rest/index"), "/rest/borrow/1001?token=" + token,
                                    "/rest/hbList?status=0&token=" + token, "/rest/accountDetailList?pageNumber=1&token=" + token,
                                    std::string("/rest/articleList/app_site_notice")}) {
        kept.get(path);
        // The file is read again after each request: if a read had saved the whole state, the
        // host's session would show up on disk.
        EXPECT_FALSE(kept.saved()["sessions"].has("set-by-the-host")) << path << " went over the state";
    }
    // A request that changes the state saves it whole.
    ASSERT_FALSE(kept.logIn().empty());
    EXPECT_TRUE(kept.saved()["sessions"].has("set-by-the-host"));
    // Three sessions: the first login's, the host's, and this second login's.
    EXPECT_EQ(kept.saved()["sessions"].size(), 3u);
}

// What the days bring is a change too: a read that finds it come due has it saved
// before its answer tells of it, so a restart never takes back what was shown.
TEST(DemoServiceState, WhatTheDaysBringIsSavedBeforeTheReadThatTellsIt) {
    KeptService kept("days", utcMillis(2026, 12, 15, 9, 30));
    const std::string token = kept.logIn();
    ASSERT_FALSE(token.empty());
    // A withdrawal of 500 makes a record the first step below can watch.
    ASSERT_EQ(kept.get("/rest/cashSave?cashMoney=500&safepwd=123456&token=" + token)["rcd"].stringValue(), "R0001");
    auto paidInstalments = [&] {
        size_t paid = 0;
        const Value member = kept.member();
        // Counts the saved instalments whose repaymentStatus is 1.
        for (const auto& r : member["repayments"].elements()) paid += r["repaymentStatus"].intValue() == 1;
        return paid;
    };
    const size_t paidBefore = paidInstalments();

    // Each step moves the clock on by later milliseconds, then reads one page, and saved checks
    // the file for what that time should have brought.
    struct Step {
        const char* name;
        double later;  // milliseconds
        std::string read;
        std::function<bool()> saved;
    };
    const Step steps[] = {
        {"a withdrawal paid out after a minute", 61 * 1000.0, "/rest/cashList?pageNumber=1&token=" + token,
         [&] { return kept.member()["cashes"].elements().back()["statusShow"].stringValue() == "提现成功"; }},
        {"a project's raising window followed by the next", DemoState::kDayMillis, "/rest/index",
         [&] {
             const Value state = kept.saved();
             for (const auto& p : state["products"].elements())
                 if (p["id"].stringValue() == "1001") return p["overDate"].doubleValue() > kept.clockMs.load();
             return false;
         }},
        {"an instalment paid on its day", 31 * DemoState::kDayMillis, "/rest/userCenter?token=" + token,
         [&] { return paidInstalments() > paidBefore; }},
        {"a red packet past its end", 15 * DemoState::kDayMillis, "/rest/hbList?status=0&token=" + token,
         [&] { return kept.member()["hongbao"][0]["status"].intValue() == 2; }},
    };
    // The clock moves are added up: 61 seconds, then one more day, then 31 days, then 15 days, all
    // from the moment the service was made.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        kept.clockMs = kept.clockMs.load() + step.later;
        // Moving the clock alone writes nothing; only a request finds what has come due.
        ASSERT_FALSE(step.saved()) << "saved before any request found it";
        // The read finds what has come due and must have saved it by the time its answer is in.
        EXPECT_EQ(kept.get(step.read)["rcd"].stringValue(), "R0001");
        EXPECT_TRUE(step.saved());
    }
    EXPECT_FALSE(kept.service->stateLost());
}

// The programs these tests run are built with them, never left as they were: each
// is no older than the libraries it is linked from (which this binary's own build
// has just brought up to date).
TEST(DemoServiceProgram, TheProgramsTheTestsRunAreNoOlderThanTheirLibraries) {
    namespace fs = std::filesystem;
    // readlink does not end its result with a NUL, so the buffer is zeroed and one byte is left
    // free to keep the path terminated.
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // The programs and libraries are looked for in the folder of this test binary.
    const fs::path build = fs::path(self).parent_path();
    struct Program {
        const char* name;
        std::vector<const char*> libraries;
    };
    const Program programs[] = {
        {"lendclient-demo-service", {"libdemo_service.a", "libplatform.a"}},
        {"lendclient", {"librunner_lib.a", "liblendclient_core.a", "libdemo_service.a", "libplatform.a"}},
    };
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        std::error_code error;
        // The error_code form of last_write_time reports a missing file through error instead of
        // throwing.
        const auto built = fs::last_write_time(build / p.name, error);
        ASSERT_FALSE(error) << (build / p.name) << ": " << error.message();
        for (const char* library : p.libraries) {
            const auto linked = fs::last_write_time(build / library, error);
            ASSERT_FALSE(error) << (build / library) << ": " << error.message();
            // A program dated earlier than one of its libraries was not linked again after that
            // library changed.
            EXPECT_GE(built, linked) << p.name << " is older than " << library << ": it was not built again with the tests";
        }
    }
}

// The service on its own, its log going to a file that may not grow past a limit
// (as after `ulimit -f`, SIGXFSZ at its default as a shell leaves it): a log line
// that no longer fits is lost, the service goes on answering.
TEST(DemoServiceProgram, ALogPastTheFileSizeLimitDoesNotEndTheService) {
    // readlink leaves no NUL of its own; the zeroed buffer and size minus one keep the path
    // terminated.
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string program = std::filesystem::path(self).parent_path() / "lendclient-demo-service";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    // mkdtemp replaces the XXXXXX in place with a unique suffix, which is why the pattern is a
    // writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "lc-demo-fsize-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string logFile = pattern + "/log";
    // The child sends its standard output and error to the log file, then runs the service under
    // the size limit.
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::signal(SIGXFSZ, SIG_DFL);
        // The signal mask survives fork and exec, so it is emptied to leave SIGXFSZ unblocked in
        // the service.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // Soft and hard limits of 2048 bytes for any file the process writes.
        rlimit limit{2048, 2048};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::execl(program.c_str(), program.c_str(), "--port", "0", "--verbose", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    // Its first line names its port.
    int port = 0;
    // Polls the log for the address line until the port shows up, the child ends, or two minutes
    // pass.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (port == 0 && std::chrono::steady_clock::now() < deadline) {
        const std::string text = Paths::readFile(logFile);
        const size_t at = text.find("http://127.0.0.1:");
        if (at != std::string::npos && text.find(' ', at) != std::string::npos) port = std::atoi(text.c_str() + at + 17);
        int status = 0;
        // A child that has already ended will never write its port, so the loop stops and the
        // assertion below reports the log.
        if (::waitpid(child, &status, WNOHANG) == child) break;
    }
    ASSERT_GT(port, 0) << Paths::readFile(logFile);
    httplib::Client client("127.0.0.1", port);
    // 200 verbose requests log far more than 2048 bytes, so writes past the limit certainly happen
    // while requests keep coming.
    for (int i = 0; i < 200; ++i) {
        auto r = client.Get("/rest/index");
        ASSERT_TRUE(r) << "request " << i << ": the service ended";
        ASSERT_EQ(r->status, 200);
    }
    // The file stopped at exactly the limit: writes past it were refused, not cut short halfway.
    EXPECT_EQ(std::filesystem::file_size(logFile), 2048u) << "the log reached its limit";
    int status = 0;
    // WNOHANG returns 0 while the child is still alive.
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "still running";
    ::kill(child, SIGTERM);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // After SIGTERM the service ends by exiting, not by a signal; the message names the signal if
    // it was one.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    std::filesystem::remove_all(pattern);
}

// The service on its own refuses a --data folder it cannot serve from, before it
// starts, with the reason on standard error and exit status 2 (as the runner
// refuses its own folder); the source tree's sample folder serves.
TEST(DemoServiceProgram, ASampleFolderThatCannotBeUsedIsRefusedWithItsReason) {
    namespace fs = std::filesystem;
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string program = fs::path(self).parent_path() / "lendclient-demo-service";
    std::string pattern = (fs::temp_directory_path() / "lc-demo-data-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // Each case folder is made under this unique root, which is removed at the end.
    const fs::path root = pattern;
    // Runs the program with `--data dir`, its output in a file; the exit status,
    // or -1 while it still runs after `wait` (it then serves: stopped here).
    auto run = [&](const std::string& dir, std::string& output, std::chrono::seconds wait) {
        const std::string out = (root / "output").string();
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::execl(program.c_str(), program.c_str(), "--port", "0", "--data", dir.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0, result = -1;
        const auto deadline = std::chrono::steady_clock::now() + wait;
        // Busy-polls, yielding between checks, for the child to end or to report that it serves.
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (Paths::readFile(out).find("demo service on") != std::string::npos) break;
            std::this_thread::yield();
        }
        // A child that did not end by itself is stopped and reaped, so no process is left behind.
        if (result < 0) {
            ::kill(child, SIGTERM);
            ::waitpid(child, &status, 0);
        }
        output = Paths::readFile(out);
        return result;
    };
    // Sets up one folder or file for each way a sample folder can be unusable.
    const fs::path file = root / "a-file";
    std::ofstream(file) << "not a folder";
    fs::create_directories(root / "empty");
    fs::create_directories(root / "not-json");
    std::ofstream(root / "not-json" / "products.json") << "[";
    // The not-json folder also holds a demo-user.json, so the broken products.json is what gets
    // reported.
    std::ofstream(root / "not-json" / "demo-user.json") << "{}";
    fs::create_directories(root / "no-user");
    // Copies the real products.json, so the only thing missing is the demo member's file.
    fs::copy_file(fs::path(LC_DEMO_DATA_DIR) / "products.json", root / "no-user" / "products.json");
    // A folder named products.json where the file belongs; its reason is only checked up to the ":
    // " after the path, since the error text after it comes from the system.
    fs::create_directories(root / "folder-in-place" / "products.json");
    struct Case {
        const char* name;
        std::string dir;
        std::string reason;
    };
    const Case cases[] = {
        {"a folder that is not there", (root / "missing").string(), (root / "missing").string() + ": No such file or directory"},
        {"a file", file.string(), file.string() + ": Not a directory"},
        {"an empty folder", (root / "empty").string(), (root / "empty").string() + " holds no products.json (the sample data)"},
        {"one without the demo member's data", (root / "no-user").string(), " holds no demo-user.json"},
        {"a file that is no JSON", (root / "not-json").string(), (root / "not-json" / "products.json").string() + " is not JSON"},
        {"a folder where a file belongs", (root / "folder-in-place").string(), (root / "folder-in-place" / "products.json").string() + ": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string output;
        // Exit status 2 means the folder was refused before serving.
        EXPECT_EQ(run(c.dir, output, std::chrono::seconds(60)), 2) << output;
        // rfind with position 0 checks that the output starts with this prefix.
        EXPECT_EQ(output.rfind("lendclient-demo-service: the sample data folder cannot be used: ", 0), 0u) << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
        EXPECT_EQ(output.find("demo service on"), std::string::npos) << "nothing served";
    }
    std::string output;
    // The source tree's sample folder is served: the run is still going when the serving line
    // appears, so it returns -1.
    EXPECT_EQ(run(LC_DEMO_DATA_DIR, output, std::chrono::seconds(120)), -1) << output;
    EXPECT_NE(output.find("demo service on"), std::string::npos) << output;
    fs::remove_all(root);
}
