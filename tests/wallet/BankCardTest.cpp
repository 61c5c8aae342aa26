// The card pages: the binding page (its load, the chooser, the preview, the
// checks and the submission) and the bound-card page.
#include <gtest/gtest.h>

#include "PayTestSupport.h"
#include "TestHost.h"
#include "account/KT_RealNameController.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "services/WebPayKit.h"
#include "uikit/NavigationController.h"
#include "wallet/KT_AddbankViewController.h"
#include "wallet/KT_MyBankViewController.h"
#include "wallet/KT_WebPayController.h"

using namespace paytest;

namespace {

// Bank list shared by every stubbed load; the third bankId is a JSON number, which the load test
// expects to read back as the text "9".
const char* const kBanks = R"([{"bankId":"1","bankName":"中国工商银行"},{"bankId":"8","bankName":"中国建设银行"},{"bankId":9,"bankName":"中国民生银行"}])";

// GET /bankTo; `members` replaces the defaults it names.
std::string bankTo(const std::string& status = "1", const std::string& cardNo = R"("6217000010001234567")",
                   const std::string& more = "") {
    // `status` and `cardNo` are spliced in unquoted, so callers pass "0", "1" or null for the
    // status and a quoted string or null for the card; extras go after the defaults, and tests
    // such as unknownBank rely on the later duplicate key being the one read.
    return std::string(R"({"rcd":"R0001","rmg":"成功","status":)") + status + R"(,"bankCardList":)" + kBanks +
           R"(,"realName":"王小明","idNo":"110101199001011234","cardNo":)" + cardNo +
           R"(,"branch":"北京分行","bankId":"8","registerTime":1735660800000,"phone":"13800000000")" +
           (more.empty() ? "" : "," + more) + "}";
}

class Binding : public ::testing::Test {
protected:
    // The load is stubbed before the page is made so its first appearance fetches `answer`; an
    // empty `chongzhi` leaves the page's default opener, and `root` goes under the page so tests
    // can expect to land on it.
    void open(const std::string& answer = bankTo(), const std::string& chongzhi = "", int status = 200) {
        host.logIn();
        host.service().stub("GET", "/rest/bankTo", answer, status);
        page = make<KT_AddbankViewController>();
        if (!chongzhi.empty()) page->setChongzhi(chongzhi);
        nav = stackWith(host, page, root);
    }
    // Fills every field with values matching the default answer except the card number, which
    // differs from the loaded card so typed and loaded values can be told apart; the default
    // password has eight characters, the smallest length the checks accept.
    void fillAll(const std::string& password = "pay12345") {
        page->nameView->textField->setText("王小明");
        page->cdView->textField->setText("110101199001011234");
        page->twoView->textField->setText("北京分行");
        page->topView->textField->setText("6222020000000000018");
        page->threeView->textField->setText(password);
    }

    // Each test gets its own host, root and page; `nav` and `page` stay null until open() runs.
    TestHost host;
    std::shared_ptr<ViewController> root = make<ViewController>();
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<KT_AddbankViewController> page;
};

}  // namespace

// ---- the load

struct FillCase {
    // Used as the test name suffix by the instantiation's naming lambda.
    const char* name;
    std::string answer;
    // Expected label of the password field, chosen by the answer's status.
    const char* passwordLabel;
    const char* buttonTitle;
    const char* card;
    const char* bank;
};

class BindingLoad : public Binding, public ::testing::WithParamInterface<FillCase> {};

// Load outcomes: status 0 names an existing trading password, while status 1 or null asks to set
// one, and the signing title appears only for status 0 with a card.
TEST_P(BindingLoad, AnswersFillTheFormAndTheirStatusNamesThePassword) {
    const auto& c = GetParam();
    open(c.answer);
    // A successful load raises no alert.
    EXPECT_FALSE(host.alert());
    EXPECT_EQ(page->navigationItem().title, "填写银行卡");
    EXPECT_EQ(page->threeView->NameLabel->text(), c.passwordLabel);
    EXPECT_EQ(page->button->currentTitle(), c.buttonTitle);
    EXPECT_EQ(page->topView->textField->text(), c.card);
    EXPECT_EQ(page->bankLabel->text(), c.bank);
    // Name, identity number and the bank list come whatever the card.
    EXPECT_EQ(page->nameView->textField->text(), "王小明");
    EXPECT_EQ(page->cdView->textField->text(), "110101199001011234");
    ASSERT_EQ(page->dataArray.size(), 3u);
    // The third bank's numeric id 9 arrives as the text "9".
    EXPECT_EQ(page->dataArray[2].bankId, "9");
}

// noCard keeps status 0 yet shows "确认" because there is no card; unknownBank keeps the card but
// leaves the bank label empty, since no list entry has id 77.
INSTANTIATE_TEST_SUITE_P(
    Answers, BindingLoad,
    ::testing::Values(FillCase{"signing", bankTo("0"), "输入交易密码", "签约中,再次绑定", "6217000010001234567", "中国建设银行"},
                      FillCase{"signed", bankTo("1"), "设置交易密码", "确认", "6217000010001234567", "中国建设银行"},
                      FillCase{"nullStatus", bankTo("null"), "设置交易密码", "确认", "6217000010001234567", "中国建设银行"},
                      FillCase{"noCard", bankTo("0", "null"), "输入交易密码", "确认", "", ""},
                      FillCase{"unknownBank", bankTo("1", R"("6217000010001234567")", R"("bankId":"77")"), "设置交易密码",
                               "确认", "6217000010001234567", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Binding, ALoadedCardShowsInTheChooserAndThePreview) {
    open(bankTo("0"));
    // The bank id comes from the answer's top-level bankId, "8", which the list maps to the second
    // bank.
    EXPECT_EQ(page->BankId, "8");
    // The logo image is named after the bank name plus ".png".
    EXPECT_EQ(page->BankImage->image()->name(), "中国建设银行.png");
    EXPECT_EQ(page->twoView->textField->text(), "北京分行");
    EXPECT_EQ(page->number, "6217000010001234567");
    EXPECT_EQ(page->BView->superview(), page->scrollView);
    // 19 digits give four groups of four and a final group of three, each behind a blank.
    EXPECT_EQ(page->bigLabel->text(), " 6217 0000 1000 1234 567");

    // A later load without a card keeps what the form and `number` hold.
    host.service().stub("GET", "/rest/bankTo", bankTo("1", "null", R"("realName":null)"));
    // Pushing and popping another page makes the binding page appear again, which triggers a
    // second load.
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    EXPECT_EQ(page->number, "6217000010001234567");
    EXPECT_EQ(page->bankLabel->text(), "中国建设银行");
    EXPECT_EQ(page->nameView->textField->text(), "王小明");
    EXPECT_EQ(page->threeView->NameLabel->text(), "设置交易密码");
}

// A load whose rcd is not R0001 shows its rmg; with no delegate, answering stays on the page and
// the card data is never stored.
TEST_F(Binding, ARefusedLoadShowsTheMessageAndOnlyTheVerificationCodeLeadsOn) {
    open(R"({"rcd":"E0001","rmg":"系统繁忙"})");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "系统繁忙");
    EXPECT_FALSE(host.alert()->delegate());
    host.answer("确定");
    EXPECT_EQ(host.top(), page);
    EXPECT_FALSE(page->dic.isObject());
}

struct FlagCase {
    const char* chongzhi;
    const char* flag;
};

class BindingVerification : public Binding, public ::testing::WithParamInterface<FlagCase> {};

// rcd M0008_11 makes the alert lead to the real-name page, which records where the member started.
TEST_P(BindingVerification, MissingVerificationOpensTheRealNamePageWithWhereToReturn) {
    open(R"({"rcd":"M0008_11","rmg":"请先进行实名认证"})", GetParam().chongzhi);
    ASSERT_TRUE(host.alert());
    host.answer("确定");
    auto verify = host.top<KT_RealNameController>();
    ASSERT_TRUE(verify) << host.screen();
    EXPECT_EQ(verify->Flagstr, GetParam().flag);
}

// Only a chongzhi of exactly "1" yields "chongzhi"; "01" yields "bank", so the value is compared
// as text, not as a number.
INSTANTIATE_TEST_SUITE_P(Openers, BindingVerification,
                         ::testing::Values(FlagCase{"1", "chongzhi"}, FlagCase{"", "bank"}, FlagCase{"01", "bank"}));

// ---- the chooser and the preview

TEST_F(Binding, TheChooserListsEachBankOnceAndAChoiceSetsTheBank) {
    // No card is loaded, so the bank comes only from the chooser.
    open(bankTo("1", "null"));
    // Back from a page above: the load runs again, the list is replaced.
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    // Two loads, the first appearance and the return; three rows below prove the list is replaced,
    // not appended.
    EXPECT_EQ(host.service().count("/rest/bankTo"), 2u);

    // Focusing the branch field first shows that opening the chooser ends editing.
    host.type("请输入您的开户行", "北");
    ASSERT_TRUE(FirstResponder::current());
    host.tap("0");  // the arrow
    EXPECT_FALSE(FirstResponder::current());
    ASSERT_TRUE(page->chooserOpen());
    ASSERT_TRUE(page->tableView);
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 3);
    // The arrow image is "up" while the list is open and "down.png" once a row closes it.
    EXPECT_EQ(page->btn->currentBackgroundImage()->name(), "up");

    // Row 2 is the third bank, so its id 9 and its logo are taken.
    host.driver().tapRow(2);
    EXPECT_FALSE(page->chooserOpen());
    EXPECT_FALSE(page->tableView->superview());
    EXPECT_EQ(page->bankLabel->text(), "中国民生银行");
    EXPECT_EQ(page->BankImage->image()->name(), "中国民生银行.png");
    EXPECT_EQ(page->BankId, "9");
    EXPECT_EQ(page->btn->currentBackgroundImage()->name(), "down.png");

    // Opened and closed again by the row: no change of bank.
    host.driver().tapView(page->chooserButton);
    EXPECT_TRUE(page->chooserOpen());
    host.driver().tapView(page->chooserButton);
    EXPECT_FALSE(page->chooserOpen());
    EXPECT_EQ(page->BankId, "9");
}

// The banks come with the card data: without it the chooser does not open an
// empty list; it tells how the load ended (once) and asks again. A tap while the
// load is out waits for it and then opens the list.
TEST_F(Binding, TheChooserGoesThroughTheCardDataLoad) {
    // A 500 with a non-JSON body: the first load fails without an alert.
    open("down", "", 500);
    EXPECT_FALSE(host.alert());
    // The tap finds no bank data, so it reports the failure once and starts a second load instead
    // of opening.
    host.driver().tapView(page->chooserButton);
    EXPECT_FALSE(page->chooserOpen());
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    EXPECT_EQ(Application::shared().alerts().size(), 1u);
    EXPECT_EQ(host.service().count("/rest/bankTo"), 2u);
    host.answer("确定");

    // A refused load alerts on its own at appearance, and a later chooser tap repeats that refusal
    // message instead of opening.
    host.service().stub("GET", "/rest/bankTo", R"({"rcd":"E0009","rmg":"服务维护中"})");
    page->viewWillAppear(false);
    host.settle();
    host.answer("确定");  // the page's own alert of the refusal
    host.driver().tapView(page->chooserButton);
    EXPECT_FALSE(page->chooserOpen());
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "服务维护中");
    EXPECT_EQ(Application::shared().alerts().size(), 1u);
    host.answer("确定");

    host.service().hang("GET", "/rest/bankTo");
    page->viewWillAppear(false);
    // Waits until the reload is held by the fake service, so the next call happens while it is
    // outstanding.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    // While the load is out the tap neither opens nor alerts; the list opens by itself once the
    // held answer arrives.
    page->choiceBank();  // the row's action, the load still out
    EXPECT_FALSE(page->chooserOpen());
    EXPECT_FALSE(host.alert());
    host.service().release(FakeService::json(bankTo()));
    host.settle();
    EXPECT_FALSE(host.alert());
    ASSERT_TRUE(page->chooserOpen());
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 3);
}

TEST(BindingPreview, CardNumbersAreGroupedByFourBehindBlanks) {
    // A blank goes before each group of four characters, counted as characters, not bytes;
    // existing blanks count too, so "12 34" becomes " 12 3" then " 4", and an empty input gets no
    // blank.
    const std::pair<const char*, const char*> cases[] = {{"abcdefghijklmnop", " abcd efgh ijkl mnop"},
                                                         {"abcde", " abcd e"},
                                                         {"abcd", " abcd"},
                                                         {"", ""},
                                                         {"12345678", " 1234 5678"},
                                                         {"12 34", " 12 3 4"},
                                                         {"卡号一二三四五", " 卡号一二 三四五"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(KT_AddbankViewController::groupedCardNumber(in), out) << in;
}

TEST_F(Binding, TypingTheCardShowsThePreviewWhichStaysWhenEmptied) {
    open(bankTo("1", "null"));
    // The preview is not in the scroll view until the card field is typed in.
    EXPECT_FALSE(page->BView->superview());
    host.type("请输入银行卡号", "12345678");
    EXPECT_EQ(page->BView->superview(), page->scrollView);
    EXPECT_EQ(page->bigLabel->text(), " 1234 5678");
    // Emptying the card blanks the preview text but keeps the view in place.
    host.driver().clear("12345678");
    EXPECT_EQ(page->bigLabel->text(), "");
    EXPECT_EQ(page->BView->superview(), page->scrollView);
    // Other fields do not touch it.
    host.type("请输入您的开户行", "北京");
    EXPECT_EQ(page->bigLabel->text(), "");
}

// ---- submitting

struct CheckCase {
    const char* name;
    // Applied after a complete, valid form, so each case breaks one thing, or two to show which
    // check runs first.
    std::function<void(KT_AddbankViewController&)> change;
    const char* message;
};

class BindingCheck : public Binding, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(BindingCheck, TheFirstFailingCheckIsShownAndNothingIsSent) {
    open(bankTo("1", "null"));
    fillAll();
    // Opens the chooser with the arrow, then row 0 selects the bank with id "1".
    host.tap("0");
    host.driver().tapRow(0);  // 中国工商银行
    GetParam().change(*page);
    host.tap("确认");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "提示");
    // A single "确定" button, and no submission request.
    EXPECT_EQ(host.alert()->message(), GetParam().message);
    EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
    EXPECT_EQ(host.service().count("/rest/bankSignSave"), 0u);
}

// branch also sets a one-character password yet still gets the completeness message, so
// completeness is checked before length; lengths 8 and 20 pass, and only then does the empty
// BankId show, with its label still filled.
INSTANTIATE_TEST_SUITE_P(
    Checks, BindingCheck,
    ::testing::Values(
        CheckCase{"card", [](auto& p) { p.topView->textField->setText(""); }, "请填写完整信息"},
        CheckCase{"branch", [](auto& p) { p.twoView->textField->setText(""); p.threeView->textField->setText("x"); }, "请填写完整信息"},
        CheckCase{"bank", [](auto& p) { p.bankLabel->setText(""); p.BankId.clear(); }, "请填写完整信息"},
        CheckCase{"name", [](auto& p) { p.nameView->textField->setText(""); }, "请填写完整信息"},
        CheckCase{"idNumber", [](auto& p) { p.cdView->textField->setText(""); }, "请填写完整信息"},
        CheckCase{"seven", [](auto& p) { p.threeView->textField->setText("1234567"); }, "交易密码必须为8-20个字符"},
        CheckCase{"twentyOne", [](auto& p) { p.threeView->textField->setText(std::string(21, 'a')); }, "交易密码必须为8-20个字符"},
        CheckCase{"eightNoBankId", [](auto& p) { p.threeView->textField->setText("12345678"); p.BankId.clear(); }, "请选择银行"},
        CheckCase{"twentyNoBankId", [](auto& p) { p.threeView->textField->setText(std::string(20, 'a')); p.BankId.clear(); },
                  "请选择银行"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Binding, AnAcceptedSubmitSendsTheElevenFieldsAndOpensThePaymentPage) {
    // Status 0 with a card: the button reads "签约中,再次绑定" and btype goes out as "1".
    open(bankTo("0"));
    host.service().stub("POST", "/rest/bankSignSave", orderAnswer(host));
    host.service().stub("POST", "/gateway/pay", R"({"retCode":"0000","tradeNo":"GW1"})");
    host.type("8~20个字符", "pay12345");
    host.tap("签约中,再次绑定");
    auto sent = host.service().lastRequest("/rest/bankSignSave");
    ASSERT_TRUE(sent);
    // cardNo and cashBank.cardNo both carry the loaded card; registerTime is the loaded number as
    // text, and token comes from the logged-in host.
    EXPECT_EQ(sent->formFields, (FakeService::Fields{{"bankId", "8"},
                                                     {"btype", "1"},
                                                     {"cardNo", "6217000010001234567"},
                                                     {"cashBank.bankName", "中国建设银行"},
                                                     {"cashBank.branch", "北京分行"},
                                                     {"cashBank.cardNo", "6217000010001234567"},
                                                     {"idNo", "110101199001011234"},
                                                     {"phone", "13800000000"},
                                                     {"realName", "王小明"},
                                                     {"registerTime", "1735660800000"},
                                                     {"safepwd", "pay12345"},
                                                     {"token", "T0KEN-abc123"}}));
    EXPECT_FALSE(StatusOverlay::isVisible());
    ASSERT_TRUE(host.top<WebPayKit>()) << host.screen();
    // The payment page receives the gateway's tradeNo as its trade token.
    EXPECT_EQ(host.top<WebPayKit>()->tradeToken(), "GW1");
    // The password, identity number and card number must not reach the log.
    for (const char* secret : {"pay12345", "110101199001011234", "6217000010001234567"})
        EXPECT_FALSE(host.logContains(secret)) << secret;

    // Paid: the result leads to the root; a binding left by its back button returns there too.
    host.tap("确认支付");
    host.answer("确定");
    EXPECT_EQ(host.top(), root);
}

TEST_F(Binding, AFirstBindingSaysSoAndAFormWithoutLoadedTimeSendsItEmpty) {
    // An answer without registerTime or phone and with null name and card is a first binding.
    open(R"({"rcd":"R0001","status":1,"bankCardList":)" + std::string(kBanks) + R"(,"realName":null,"cardNo":null})");
    host.service().stub("POST", "/rest/bankSignSave", R"({"rcd":"M0034","rmg":"请输入正确的银行卡号"})");
    fillAll();
    host.tap("0");
    host.driver().tapRow(1);
    host.tap("确认");
    auto sent = host.service().lastRequest("/rest/bankSignSave");
    ASSERT_TRUE(sent);
    // A first binding sends btype "0", and the absent fields go out empty.
    EXPECT_EQ(sent->formField("btype"), "0");
    EXPECT_EQ(sent->formField("registerTime"), "");
    EXPECT_EQ(sent->formField("phone"), "");
    // Refused: the message, and the form keeps what was typed.
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "请输入正确的银行卡号");
    host.answer("确定");
    // A refused submission leaves the typed card and password in place.
    EXPECT_EQ(page->topView->textField->text(), "6222020000000000018");
    EXPECT_EQ(page->threeView->textField->text(), "pay12345");
}

// Back on the page (from the verification page, say) the card data is asked for
// again; what the member types while it is out stands over its answer, and
// what they left alone shows what the service holds.
TEST_F(Binding, WhatIsSetWhileTheCardIsAskedForAgainStands) {
    open();
    ASSERT_EQ(page->topView->textField->text(), "6217000010001234567");
    // The reload on return is held, so the member can type before it answers.
    host.service().hang("GET", "/rest/bankTo");
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    ASSERT_EQ(host.service().heldCount(), 1u);
    host.driver().clear("请输入银行卡号");
    host.type("请输入银行卡号", "6222020000000000018");
    std::string answer = bankTo();
    // The held answer differs only in its branch, so the two fields show which source wins.
    answer.replace(answer.find("北京分行"), std::string("北京分行").size(), "上海分行");
    host.service().release(FakeService::json(answer));
    host.settle();
    // The typed card stands over the answer, while the untouched branch takes the service's value.
    EXPECT_EQ(page->topView->textField->text(), "6222020000000000018");
    EXPECT_EQ(page->twoView->textField->text(), "上海分行");
}

TEST_F(Binding, OneSubmitPerTapWhileInFlightAndAFailedTransportIsTold) {
    // A binding still signing: the button offers to bind again under that title.
    open(bankTo("0"));
    // Status 0 with a card replaces "确认" with the signing title.
    ASSERT_FALSE(host.showing("确认")) << host.screen();
    host.type("输入交易密码", "pay12345");
    host.service().hang("POST", "/rest/bankSignSave");
    // settle=false keeps the overlay visible while the submission is in flight.
    host.tap("签约中,再次绑定", {.settle = false});
    EXPECT_EQ(StatusOverlay::text(), "数据正在提交,请稍后");
    // A second tap before the request reaches the service, then a third while it is held; the
    // count below shows only one request goes out.
    host.tap("签约中,再次绑定", {.settle = false});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    host.tap("签约中,再次绑定", {.settle = false});
    // A 500 with an empty object is a transport failure with no result to read.
    host.service().release(FakeService::json("{}", 500));
    host.settle();
    EXPECT_EQ(host.service().count("/rest/bankSignSave"), 1u);
    EXPECT_FALSE(StatusOverlay::isVisible());
    ASSERT_TRUE(host.alert());
    // No answer to read: the card and the password may have been saved.
    EXPECT_EQ(host.alert()->message(), "网络异常,绑卡结果未知,请稍后在账户设置中查看");
    host.answer("确定");
    // Told, the page is made anew: the card the service holds (asked for
    // again), no password; a tap sends nothing until the password is typed again.
    page = host.top<KT_AddbankViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->topView->textField->text(), "6217000010001234567");
    EXPECT_EQ(page->threeView->textField->text(), "");
    // The empty password fails the length check, so nothing is sent.
    host.tap("签约中,再次绑定");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "交易密码必须为8-20个字符");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/bankSignSave"), 1u);
    host.type("输入交易密码", "pay12345");
    host.service().stub("POST", "/rest/bankSignSave", R"({"rcd":"M0034","rmg":"请输入正确的银行卡号"})");
    // After retyping, the submission goes through and its refusal is shown.
    host.tap("签约中,再次绑定");
    EXPECT_EQ(host.service().count("/rest/bankSignSave"), 2u);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "请输入正确的银行卡号");
}

TEST_F(Binding, BeforeTheFirstLoadASubmitSaysSoAndLoadsAgainThenActs) {
    // A 503 on the first load leaves the page without bank data.
    open(R"({"error":"down"})", "", 503);
    EXPECT_FALSE(host.alert());  // the failed load itself stays silent
    fillAll();
    // The bank is set by hand because the chooser cannot open without loaded data.
    page->BankId = "8";
    page->bankLabel->setText("中国建设银行");
    host.service().stub("GET", "/rest/bankTo", bankTo("1", "null", R"("realName":null)"));
    host.service().stub("POST", "/rest/bankSignSave", R"({"rcd":"M0034","rmg":"请输入正确的银行卡号"})");
    const size_t loads = host.service().count("/rest/bankTo");
    // The first tap reports the failed load and loads again instead of submitting.
    host.tap("确认");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"确定"}));
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/bankTo"), loads + 1);
    EXPECT_EQ(host.service().count("/rest/bankSignSave"), 0u);
    // The load has answered: the next tap submits.
    host.tap("确认");
    EXPECT_EQ(host.service().count("/rest/bankSignSave"), 1u);
}

TEST_F(Binding, BackReturnsToTheRootForTheTopUpPageAndOnePageOtherwise) {
    // A page between root and the binding page tells one step back apart from a return to root.
    auto middle = make<ViewController>();
    for (const char* chongzhi : {"1", ""}) {
        SCOPED_TRACE(chongzhi);
        host.logIn();
        host.service().stub("GET", "/rest/bankTo", bankTo());
        page = make<KT_AddbankViewController>();
        page->setChongzhi(chongzhi);
        nav = make<NavigationController>();
        nav->setViewControllers({root, middle}, false);
        host.showPage(nav, false);
        nav->pushViewController(page, true);
        host.settle();
        host.back();
        // chongzhi "1" returns to root; an empty value pops one page to `middle`.
        EXPECT_EQ(host.top(), std::string(chongzhi) == "1" ? root : middle);
    }
}

// ---- the bound-card page

class BoundCard : public ::testing::Test {
protected:
    // Unlike Binding, no root is put below the page.
    void open(const std::string& answer) {
        host.logIn();
        host.service().stub("GET", "/rest/bankTo", answer);
        page = make<KT_MyBankViewController>();
        nav = stackWith(host, page);
    }
    TestHost host;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<KT_MyBankViewController> page;
};

struct MaskCase {
    // Inserted raw, so it may be a quoted string, null or a bare number.
    const char* cardNo;  // JSON
    const char* shown;
};

class BoundCardNumber : public BoundCard, public ::testing::WithParamInterface<MaskCase> {};

// A fixed masked prefix followed by the last four characters; shorter numbers show whole, and null
// leaves only the prefix.
TEST_P(BoundCardNumber, ShowsOnlyTheLastFourCharacters) {
    open(bankTo("1", GetParam().cardNo));
    EXPECT_EQ(page->numberLabel->text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Numbers, BoundCardNumber,
                         ::testing::Values(MaskCase{R"("6217000010001234")", "**** **** *** 1234"},
                                           MaskCase{R"("6217000010001239876")", "**** **** *** 9876"},
                                           MaskCase{R"("12")", "**** **** *** 12"},
                                           MaskCase{"null", "**** **** *** "},
                                           MaskCase{"62170000100012345", "**** **** *** 2345"}));

TEST_F(BoundCard, ShowsTheBankOfTheCardAndItsHolder) {
    open(bankTo());
    EXPECT_EQ(page->navigationItem().title, "我的银行卡");
    EXPECT_EQ(page->nameLabel->text(), "中国建设银行");
    EXPECT_EQ(page->aimageView->image()->name(), "中国建设银行.png");
    EXPECT_EQ(page->userLabel->text(), "王小明");
    // The tip section is on screen.
    EXPECT_TRUE(host.showing("温馨提示"));

    // Every appearance asks again; a bank not in the list leaves name and logo as they were.
    host.service().stub("GET", "/rest/bankTo", bankTo("1", R"("6217000010005555")", R"("bankId":"77","realName":"李雷")"));
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    // The return triggers a second load.
    EXPECT_EQ(host.service().count("/rest/bankTo"), 2u);
    EXPECT_EQ(page->numberLabel->text(), "**** **** *** 5555");
    EXPECT_EQ(page->userLabel->text(), "李雷");
    // Bank id 77 has no list entry, so the name and logo stay from the first load.
    EXPECT_EQ(page->nameLabel->text(), "中国建设银行");

    // Back pops the bound-card page.
    host.back();
    EXPECT_NE(host.top(), page);
}

TEST_F(BoundCard, ARefusalIsAnAlertWithTwoButtonsAndTheCardStaysEmpty) {
    open(R"({"rcd":"E0009","rmg":"服务维护中"})");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), "服务维护中");
    // Unlike the binding page, this refusal alert has a cancel button before "确定".
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    host.answer("确定");
    EXPECT_EQ(page->nameLabel->text(), "");
    EXPECT_EQ(page->numberLabel->text(), "");
    EXPECT_FALSE(page->aimageView->image());
}

TEST_F(BoundCard, NoMatchingBankLeavesNameAndLogoEmpty) {
    // A null bankId matches no bank, yet the holder is still shown.
    open(bankTo("1", R"("6217000010001234")", R"("bankId":null)"));
    EXPECT_EQ(page->nameLabel->text(), "");
    EXPECT_FALSE(page->aimageView->image());
    EXPECT_EQ(page->userLabel->text(), "王小明");
}
