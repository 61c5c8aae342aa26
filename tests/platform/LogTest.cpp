/*
 * Tests Log's redaction and output. Log::redact is checked against a table of which field names
 * lose their values to "<redacted>" in query strings, dictionary dumps and JSON, and which stay.
 * The fixture sends every Log::line and Log::f call to a sink that collects lines_, and it clears
 * registered secrets before and after each test. It also restores the stderr path and the quiet
 * flag afterwards. Later tests cover registered secrets and their minimum length, the cut of
 * over-long lines after redaction, quiet mode, and the escaping of the hostile texts so that each
 * call stays one line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostileTexts.h"
#include "foundation/Log.h"
#include "foundation/Value.h"

namespace {

// One input for Log::redact, paired with the exact text it must come back as.
struct Case {
    const char* line;
    const char* redacted;
};

// A value ends at "&" in a query, at ";" in a dump, at the blank in the error text (so the comma
// after it goes too), and at its closing quote in JSON, where an escaped quote inside does not end
// it. Names like userTOKEN or x_PWD match in any case, but deviceToken, DEVICE_TOKEN, errorCode
// and near names such as pw, tok, card or codeRe stay. An empty value, "(null)" and a bare word
// without "=" also stay.
TEST(LogRedact, SensitiveFieldsLoseTheirValuesWhereverTheyStand) {
    const std::vector<Case> cases = {
        // query strings
        {"GET http://h/user?token=ab12cd&page=1", "GET http://h/user?token=<redacted>&page=1"},
        {"http://h/a?page=1&token=ab12cd", "http://h/a?page=1&token=<redacted>"},
        {"url http://h/login?mobile=138&loginPwd=p%40ss%20w0rd next", "url http://h/login?mobile=138&loginPwd=<redacted> next"},
        {"?passWord=x1&newPwd=x2&surePwd=x3&payPwd=x4&oldpwd=x5",
         "?passWord=<redacted>&newPwd=<redacted>&surePwd=<redacted>&payPwd=<redacted>&oldpwd=<redacted>"},
        {"?idCard=110101199001011234&cardNo=6222020200112233&bank_card_no=1",
         "?idCard=<redacted>&cardNo=<redacted>&bank_card_no=<redacted>"},
        {"?acc_no=62220202&id_no=1101&identityNo=1101&cardNum=6222",
         "?acc_no=<redacted>&id_no=<redacted>&identityNo=<redacted>&cardNum=<redacted>"},
        {"err: NSErrorFailingURLKey=http://h/x?token=ab12cd, code=-1001",
         "err: NSErrorFailingURLKey=http://h/x?token=<redacted> code=-1001"},
        // dictionary dumps
        {"tokendic = {\n    loginPwd = secret1;\n    mobile = 13800000000;\n    token = ab12cd;\n}",
         "tokendic = {\n    loginPwd = <redacted>;\n    mobile = 13800000000;\n    token = <redacted>;\n}"},
        {"{ password = \"with space; and semicolon\"; name = x; }",
         "{ password = \"<redacted>\"; name = x; }"},
        {"    \"id_no\" = 110101199001011234;", "    \"id_no\" = <redacted>;"},
        // JSON
        {R"({"token":"ab12cd","rcd":"R0001"})", R"({"token":"<redacted>","rcd":"R0001"})"},
        {R"({"safePwd" : "a\"b", "idNo": 110101199001011234, "x":1})",
         R"({"safePwd" : "<redacted>", "idNo": <redacted>, "x":1})"},
        {R"({"bankCard":{"cardNo":"6222"}})", R"({"bankCard":{"cardNo":"<redacted>"}})"},
        // SMS codes, as the code pages send them
        {"?phone=13800000000&codeReg=000000", "?phone=13800000000&codeReg=<redacted>"},
        {"{\n    codeReq = 123456;\n    oldPassword = x;\n}", "{\n    codeReq = <redacted>;\n    oldPassword = <redacted>;\n}"},
        {R"({"smsCode":"123456","verifyCode":"654321"})", R"({"smsCode":"<redacted>","verifyCode":"<redacted>"})"},
        // what stays
        {R"({"ret_code":"0000","errorCode":12})", R"({"ret_code":"0000","errorCode":12})"},
        {"deviceToken = 1a2b3c4d", "deviceToken = 1a2b3c4d"},
        {"?deviceToken=1a2b&token=(null)", "?deviceToken=1a2b&token=(null)"},
        {R"({"rmg":"password wrong","type":"token"})", R"({"rmg":"password wrong","type":"token"})"},
        {"Receive Notify: 密码已修改", "Receive Notify: 密码已修改"},
        {"token=", "token="},
        // any case, anywhere in a name; names that only come close stay
        {"?userTOKEN=ab12&x_PWD=1&a_Card_No=9&IDNO=3", "?userTOKEN=<redacted>&x_PWD=<redacted>&a_Card_No=<redacted>&IDNO=<redacted>"},
        {"DEVICE_TOKEN = 1a2b3c4d; pageNumber=2&pw=1&tok=3&card=4&codeRe=5",
         "DEVICE_TOKEN = 1a2b3c4d; pageNumber=2&pw=1&tok=3&card=4&codeRe=5"},
        {"password", "password"},
    };
    // One EXPECT serves the whole table, so the streamed input names the failing case in the
    // message.
    for (const auto& c : cases) EXPECT_EQ(Log::redact(c.line), c.redacted) << c.line;
}

// Each test sees only its own lines, and it starts with no registered secrets.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Secrets are global to Log, so ones left behind by another test would redact this test's
        // lines.
        Log::clearSecrets();
        // While a sink is set, lines go to it; the stderr tests set an empty sink to reach stderr
        // instead.
        Log::setSink([this](const std::string& l) { lines_.push_back(l); });
    }
    // Puts the global Log state back to an empty sink, quiet off and no secrets, so the next test
    // starts from defaults.
    void TearDown() override {
        Log::setSink({});
        Log::setQuiet(false);
        Log::clearSecrets();
    }
    // Every line handed to the sink after redaction, escaping and cutting, in call order.
    std::vector<std::string> lines_;
};

// A registered secret is replaced wherever it appears, even between angle brackets. "abc" (three
// characters) and the empty string do not become secrets, so "abc" prints as is. After
// clearSecrets the same text prints raw again.
TEST_F(LogTest, RegisteredSecretsAreRedactedAnywhereButShortOnesAreIgnored) {
    Log::addSecret("9f8e7d6c5b4a");
    Log::addSecret("abc");  // too short to mean anything
    Log::addSecret("");
    Log::line("9f8e7d6c5b4a");
    Log::line("stored: <9f8e7d6c5b4a>, again 9f8e7d6c5b4a; abc stays");
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0], "<redacted>");
    EXPECT_EQ(lines_[1], "stored: <<redacted>>, again <redacted>; abc stays");

    Log::clearSecrets();
    Log::line("9f8e7d6c5b4a");
    EXPECT_EQ(lines_.back(), "9f8e7d6c5b4a");
}

// Four characters is the shortest length that counts, one more than "abc" above. Each length from
// four to eight is tried alone, and the brackets show that the replacement stops exactly at the
// secret's ends.
TEST_F(LogTest, EverySecretFromFourCharactersOnIsRedacted) {
    for (const char* secret : {"a1b2", "a1b2c", "a1b2c3", "a1b2c3d", "a1b2c3d4"}) {
        Log::clearSecrets();
        Log::addSecret(secret);
        Log::line(std::string("[") + secret + "]");
        EXPECT_EQ(lines_.back(), "[<redacted>]") << secret;
    }
}

// Both secrets match at the same place, and the line must not come out as "<redacted>5678": the
// longer one is replaced whole.
TEST_F(LogTest, ALongerSecretContainingAShorterOneIsRedactedWhole) {
    Log::addSecret("1234");
    Log::addSecret("12345678");
    Log::line("x 12345678 y");
    EXPECT_EQ(lines_.back(), "x <redacted> y");
}

// Log::f renders the %@ argument as a dictionary dump, nested arrays of objects included, and then
// redacts it. loginPwd's value, with its blank, semicolon and quote, goes whole, as do token and
// the nested cardNo. mobile, deviceToken and the dump's own framing stay.
TEST_F(LogTest, FormattedDumpsOfFieldsAreRedacted) {
    const Value fields = Value::object({{"mobile", "13800000000"},
                                        {"loginPwd", "p w;d\"x"},
                                        {"token", "ab12cd34"},
                                        {"cards", Value::array({Value::object({{"cardNo", "6222020200112233"}})})},
                                        {"deviceToken", "1a2b3c4d"}});
    Log::f("tokendic = %@", fields);
    ASSERT_EQ(lines_.size(), 1u);
    const std::string& l = lines_[0];
    for (const char* secret : {"p w", "ab12cd34", "6222020200112233"})
        EXPECT_EQ(l.find(secret), std::string::npos) << l;
    for (const char* kept : {"tokendic = {", "13800000000", "1a2b3c4d", "cards = ("})
        EXPECT_NE(l.find(kept), std::string::npos) << l;
}

TEST_F(LogTest, AnOverLongLineIsCutAfterRedactionWithAMarker) {
    // A secret straddling the cut is redacted before the cut, so no part of it shows.
    Log::addSecret("9fbcd3155de35566");
    // The head ends five bytes short of the 64 * 1024 byte cap, so the cap falls five bytes into
    // the replacement and the kept text ends "<reda".
    const std::string head(64 * 1024 - 5, 'x');
    // The multibyte characters at the end lie far past the cap; they only count toward the total
    // the marker reports.
    const std::string tail = std::string(200000, 'y') + "中文";
    Log::line(head + "9fbcd3155de35566" + tail);
    ASSERT_EQ(lines_.size(), 1u);
    const std::string& l = lines_[0];
    const std::string total = std::to_string(head.size() + 10 + tail.size());  // "<redacted>" is 10 bytes
    // The total is the redacted length, not the input's. The head is 65531 bytes, the replacement
    // 10, and the tail 200006 (six bytes for the two characters), giving "265547 bytes".
    EXPECT_EQ(l, head + "<reda [... cut: the line has " + total + " bytes]");
    EXPECT_EQ(l.find("9f8e"), std::string::npos);

    // The cut never splits a character, and a line at the cap is left whole.
    const std::string chinese = std::string(64 * 1024 - 1, 'z') + "中";
    Log::line(chinese);
    EXPECT_EQ(lines_.back().substr(0, 64 * 1024), std::string(64 * 1024 - 1, 'z') + " ");
    // A line of exactly 64 * 1024 bytes is within the cap, so it gets no marker.
    const std::string exact(64 * 1024, 'k');
    Log::line(exact);
    EXPECT_EQ(lines_.back(), exact);
}

// Quiet only stops stderr: with a sink set, the line still arrives, redacted.
TEST_F(LogTest, QuietSilencesStderrButNotASink) {
    Log::setQuiet(true);
    Log::line("token=ab12cd");
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "token=<redacted>");

    // With no sink Log writes to stderr. The line logged while quiet never appears, and once quiet
    // is off the redacted line is written with a single newline.
    Log::setSink({});
    testing::internal::CaptureStderr();
    Log::line("dropped");
    Log::setQuiet(false);
    Log::line("shown token=ab12cd");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "shown token=<redacted>\n");
}

// Service texts reach the log as the outline shows them: each call one line of
// stderr, a dictionary dump included, nothing raw that moves the terminal about.
TEST_F(LogTest, ServiceTextsAndDumpsStayOnTheirLineEscapedAsTheOutlineShowsThem) {
    // For each hostile text, a plain %@ must give the outline's one-line form (row.shown). A dump
    // must quote it as row.quoted, with its own newlines written as backslash-n, and must still
    // redact loginPwd when its value is hostile.
    for (const auto& row : hostile::texts()) {
        SCOPED_TRACE(row.name);
        lines_.clear();
        Log::f("name: %@", row.text);
        Log::f("answer %@", Value::object({{"productName", row.text}, {"loginPwd", row.text}}));
        ASSERT_EQ(lines_.size(), 2u);
        EXPECT_EQ(lines_[0], "name: " + row.shown);
        EXPECT_EQ(lines_[1], "answer {\\n    productName = \"" + row.quoted + "\";\\n    loginPwd = \"<redacted>\";\\n}");
        for (const auto& l : lines_) {
            // No byte below 0x20 may survive, and the right-to-left override, line separator and
            // next-line characters must come out escaped too.
            for (unsigned char c : l) EXPECT_GE(c, 0x20) << "a raw control byte " << int(c) << " in " << l;
            EXPECT_EQ(l.find("\u202E"), std::string::npos);
            EXPECT_EQ(l.find("\u2028"), std::string::npos);
            EXPECT_EQ(l.find("\u0085"), std::string::npos);
        }
    }

    // On stderr: one line a call, the log's own line end after it.
    Log::setSink({});
    testing::internal::CaptureStderr();
    for (const auto& row : hostile::texts()) Log::f("name: %@", row.text);
    const std::string err = testing::internal::GetCapturedStderr();
    std::string expected;
    // Each call adds exactly one newline of Log's own, so the captured stderr is every shown form
    // followed by "\n".
    for (const auto& row : hostile::texts()) expected += "name: " + row.shown + "\n";
    EXPECT_EQ(err, expected);
}

// Sensitive fields are still found among control characters, which shows redaction works on the
// raw text. In the dump, token's value with a newline and password's value with a quote, backslash
// and line separator are redacted inside their quotes. The name's carriage return and newline are
// only escaped.
TEST_F(LogTest, SecretsNextToHostileTextsAreStillRedacted) {
    Log::addSecret("9f8e7d6c5b4a");
    Log::line("token=9f8e7d6c5b4a\x1b[2J\nloginPwd=p\u202Ess&x=1");
    Log::f("%@", Value::object({{"token", "9f8e\n7d6c"}, {"password", "a\"b\\c\u2028d"}, {"name", "名\r\n"}}));
    ASSERT_EQ(lines_.size(), 2u);
    // The value of a query's field runs to its "&": the escape sequence in it goes too.
    EXPECT_EQ(lines_[0], "token=<redacted>\\nloginPwd=<redacted>&x=1");
    EXPECT_EQ(lines_[1], "{\\n    token = \"<redacted>\";\\n    password = \"<redacted>\";\\n    name = \"名\\r\\n\";\\n}");
}

}  // namespace
