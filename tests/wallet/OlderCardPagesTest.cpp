// The older add-card page (its load, the bank picker, the binding and where it
// leads) and the older bound-card page with the hotline.
#include <gtest/gtest.h>

#include "PayTestSupport.h"
#include "TestHost.h"
#include "account/NameCheckViewController.h"
#include "account/RealNameViewController.h"
#include "components/IconFont.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "net/SessionKeys.h"
#include "services/CardPayKit.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/PickerView.h"
#include "wallet/AddBankCardViewController.h"
#include "wallet/CardPayViewController.h"
#include "wallet/ChangeBankCardViewController.h"

using namespace paytest;

namespace {

const char* const kBanks = R"([{"bankId":"1","bankName":"中国工商银行"},{"bankId":"4","bankName":"招商银行"},{"bankId":"8","bankName":"中国建设银行"}])";

// GET /bankTo with the banks and the holder; `extra` adds or replaces members.
std::string bankTo(const std::string& extra = "") {
    // Builds a successful load answer with the holder's name, id number and register time, then
    // the bank list. `extra` is spliced in after the list as further members of the same object,
    // so bankTo(kBound) gives one object with both the banks and the bound card. In case three of
    // the load test, a later "realName":null leaves the holder row bare, so a repeated member
    // takes over.
    return std::string(R"({"rcd":"R0001","realName":"王小明","idNo":"110101199001011234","registerTime":1735660800000,"bankCardList":)") +
           kBanks + (extra.empty() ? "" : "," + extra) + "}";
}

// The members of a card already bound (status 1). Its bankId "8" matches the third entry of
// kBanks, so the page can show that bank's name and the picker can start on row 2.
const char* const kBound = R"("status":1,"cardNo":"6217000010001234567","branch":"北京分行","bankId":"8")";

// Fixture for the add-card page inside a navigation stack, with the fake service and the signed-in
// host in `host`.
class OlderAddCard : public ::testing::Test {
protected:
    // The load is stubbed before the page is made and shown, because the page asks /rest/bankTo
    // when it appears. The `below` plain pages under it give the back button somewhere to return
    // to. settle() lets the answer arrive and be drawn before the test looks.
    void open(const std::string& answer = bankTo(), size_t below = 2) {
        host.logIn();
        host.service().stub("GET", "/rest/bankTo", answer);
        page = make<AddBankCardViewController>();
        std::vector<std::shared_ptr<ViewController>> stack;
        for (size_t i = 0; i < below; ++i) stack.push_back(make<ViewController>());
        stack.push_back(page);
        nav = make<NavigationController>();
        nav->setViewControllers(stack, false);
        host.showPage(nav, false);
        host.settle();
    }
    std::string field(const char* which) {
        // "card" and "bank" pick the top and middle rows. Any other name, such as "branch", reads
        // the bottom row.
        auto& row = std::string(which) == "card" ? page->topView : std::string(which) == "bank" ? page->midelView : page->bottomView;
        return row->textField->text();
    }
    std::shared_ptr<PickerView> openPicker() {
        // Tapping the bank row's field is what opens the picker. This returns null when no picker
        // appears, and later tests use that to check that an opening was refused.
        host.driver().tapView(page->midelView->textField);
        return host.driver().findClass<PickerView>();
    }

    TestHost host;
    std::shared_ptr<AddBankCardViewController> page;
    std::shared_ptr<NavigationController> nav;
};

}  // namespace

// ---- the add-card page

TEST_F(OlderAddCard, ShowsTheHolderAndTheLoadedCard) {
    open(bankTo(kBound));
    EXPECT_EQ(page->title(), "添加银行卡");
    EXPECT_TRUE(host.showing("开户名: 王小明"));
    EXPECT_EQ(field("card"), "6217000010001234567");
    EXPECT_EQ(field("bank"), "中国建设银行");
    EXPECT_EQ(field("branch"), "北京分行");
    EXPECT_EQ(page->SureButton->currentTitle(), "前往绑定");
    EXPECT_TRUE(host.showing("☆为了保证您的账户安全,将会对您提供的银行卡进行扣款验证,扣款金额0.01元"));
    // Opening the picker below must leave this empty as well: only turning the wheel sets it.
    EXPECT_EQ(page->bankId, "");  // the load shows the bank; the submit looks its id up
    // The wheel starts at that bank; opening it chooses nothing.
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    // Row 2 because the loaded bankId "8" is the third bank in kBanks.
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(field("bank"), "中国建设银行");
    EXPECT_EQ(page->bankId, "");
}

// Case one: status 0 with an unknown bankId "99" offers to bind again and keeps the card number.
// Case two: status 0 with no card number keeps the plain button. Case three: a null status and
// null realName leave the holder label with no name after it.
TEST(OlderAddCardLoad, ACardBeingSignedOffersToBindAgainAndNoCardLeavesTheRowsEmpty) {
    struct Case {
        std::string extra;
        const char* button;
        const char* card;
        const char* holderRow;
    };
    const Case cases[] = {
        {R"("status":0,"cardNo":"6217000010001234567","branch":null,"bankId":"99")", "签约中,再次绑定", "6217000010001234567",
         "开户名: 王小明"},
        {R"("status":0,"cardNo":null,"branch":"北京分行","bankId":"8")", "前往绑定", "", "开户名: 王小明"},
        {R"("status":null,"cardNo":"6217000010001234567","realName":null)", "前往绑定", "6217000010001234567", "开户名:"},
    };
    for (const auto& c : cases) {
        TestHost one;
        one.logIn();
        one.service().stub("GET", "/rest/bankTo", bankTo(c.extra));
        auto p = make<AddBankCardViewController>();
        stackWith(one, p);
        EXPECT_EQ(p->SureButton->currentTitle(), c.button) << c.extra;
        EXPECT_EQ(p->topView->textField->text(), c.card) << c.extra;
        // Bank and branch stay empty in every case. That includes case two, which has a known bank
        // and a branch, so only a bound card (status 1) fills them.
        EXPECT_EQ(p->midelView->textField->text(), "") << c.extra;
        EXPECT_EQ(p->bottomView->textField->text(), "") << c.extra;
        EXPECT_TRUE(one.showing(c.holderRow)) << c.extra;
    }
}

TEST_F(OlderAddCard, ThePickerListsEachBankOnceAndOnlyAChoiceChangesTheBank) {
    open();
    auto picker = openPicker();
    ASSERT_TRUE(picker) << host.screen();
    // One row per entry of kBanks.
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(picker->titleOfRow(1, 0), "招商银行");
    // Its titles were asked; the bank row stays as it was.
    EXPECT_EQ(field("bank"), "");

    // Shown again: the list is replaced, not added to.
    host.driver().endEditing();
    EXPECT_FALSE(host.driver().findClass<PickerView>());
    // Covering and uncovering the page makes it load again, giving two requests. The picker must
    // then hold the new list in place of the old, not the old list plus the new.
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    EXPECT_EQ(host.service().count("/rest/bankTo"), 2u);
    picker = openPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 3);
    // Only one label with that bank's name is on screen, so the rows were not appended a second
    // time.
    EXPECT_EQ(host.driver().findAll("招商银行").size(), 1u);

    // Card and branch but no bank chosen.
    host.driver().endEditing();
    host.type("请输入银行账号", "6222000011112222333");
    host.type("请输入开户行", "海淀支行");
    // Card and branch pass the empty check, but no bank was chosen, so the submit is refused
    // locally and nothing reaches /rest/bankSignSave.
    host.tap("前往绑定");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "请选择银行");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/bankSignSave"), 0u);

    // The person turns the wheel to a bank.
    openPicker();
    // Choosing the second row fills the field, sets bankId to that bank's id "4", and moves the
    // wheel to row 1.
    host.tap("招商银行");
    EXPECT_EQ(field("bank"), "招商银行");
    EXPECT_EQ(page->bankId, "4");
    EXPECT_EQ(host.driver().findClass<PickerView>()->selectedRowInComponent(0), 1);
    // A tap on the page closes the picker.
    host.driver().tapView(page->view());
    EXPECT_FALSE(host.driver().findClass<PickerView>());
}

TEST_F(OlderAddCard, EmptyCardOrBranchIsRefusedBeforeTheBank) {
    open();
    // Each pair leaves the card, the branch or both empty. No bank is chosen in any of them, yet
    // the alert is the empty-input one, so the empty check runs before the bank check.
    for (auto [card, branch] : {std::pair{"", "海淀支行"}, std::pair{"6222000011112222333", ""}, std::pair{"", ""}}) {
        page->topView->textField->setText(card);
        page->bottomView->textField->setText(branch);
        host.tap("前往绑定");
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->message(), "输入信息不能为空");
        host.answer("确定");
    }
    EXPECT_EQ(host.service().count("/rest/bankSignSave"), 0u);
}

TEST_F(OlderAddCard, TheBindingCarriesTheLoadedHolderAndPaysOnTheKitPage) {
    // The signing key under "cardpay.key" is set before the page opens.
    Settings::set("cardpay.key", "TESTKEY0123456789abcdefghijkl");
    open(bankTo(kBound));
    // The binding answer is held back, so taps made while it is out can be counted.
    host.service().hang("POST", "/rest/bankSignSave");
    // Taps while the binding is out send nothing more.
    host.tap("前往绑定", {.settle = false});
    host.tap("前往绑定", {.settle = false});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    host.tap("前往绑定", {.settle = false});
    EXPECT_EQ(host.service().count("/rest/bankSignSave"), 1u);
    auto sent = host.service().lastRequest("/rest/bankSignSave");
    // btype is "1" because the load found a bound card; the new-card test below sends "0". The
    // cashBank fields come from the rows, with bankId "8" looked up from the shown bank name.
    // realName, idNo and registerTime are the loaded holder values, and token comes from the
    // login.
    FakeService::Fields expected = {{"btype", "1"},
                                    {"cardNo", "6217000010001234567"},
                                    {"cashBank.bankId", "8"},
                                    {"cashBank.bankName", "中国建设银行"},
                                    {"cashBank.branch", "北京分行"},
                                    {"cashBank.cardNo", "6217000010001234567"},
                                    {"idNo", "110101199001011234"},
                                    {"realName", "王小明"},
                                    {"registerTime", "1735660800000"},
                                    {"token", "T0KEN-abc123"}};
    EXPECT_EQ(sent->formFields, expected);
    // The card number must not appear in the log.
    EXPECT_FALSE(host.logContains("6217000010001234567"));

    // The service answers with reqData, the kit order the page hands on. Its risk_item is itself
    // JSON text.
    host.service().release(FakeService::json(
        R"({"rcd":"R0001","reqData":{"busi_partner":"101001","money_order":"0.01","no_order":"LL1","oid_partner":"P1","sign_type":"MD5",)"
        R"("card_no":"6217000010001234567","risk_item":"{\"user_info_id_no\":\"110101199001011234\"}"}})"));
    host.settle();
    EXPECT_EQ(host.service().count("/rest/bankSignSave"), 1u);
    auto kit = host.top<CardPayKit>();
    ASSERT_TRUE(kit) << host.screen();
    EXPECT_EQ(kit->order()["money_order"], Value("0.01"));
    // id_no is not in reqData, but the kit's order carries the holder's id number.
    EXPECT_EQ(kit->order()["id_no"], Value("110101199001011234"));
    // After a successful binding the kit is topmost, and the navigation stack's top is the
    // card-pay page.
    EXPECT_TRUE(std::dynamic_pointer_cast<CardPayViewController>(nav->topViewController()));
}

TEST_F(OlderAddCard, ANewCardWithoutLoadedHolderValuesGoesWithEmptyTexts) {
    // This load has no holder members, so the binding below sends empty texts for them, with btype
    // "0".
    open(R"({"rcd":"R0001","bankCardList":[{"bankId":"4","bankName":"招商银行"}]})");
    // A refusal from the binding is shown as its rmg text, and the typed card number is left in
    // its row.
    host.service().stub("POST", "/rest/bankSignSave", R"({"rcd":"M0034","rmg":"请输入正确的银行卡号"})");
    host.type("请输入银行账号", "62220000");
    host.type("请输入开户行", "海淀支行");
    openPicker();
    host.tap("招商银行");
    host.tap("前往绑定");
    auto sent = host.service().lastRequest("/rest/bankSignSave");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->formField("btype"), "0");
    EXPECT_EQ(sent->formField("realName"), "");
    EXPECT_EQ(sent->formField("idNo"), "");
    EXPECT_EQ(sent->formField("registerTime"), "");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "请输入正确的银行卡号");
    host.answer("确定");
    EXPECT_EQ(field("card"), "62220000");  // what was typed stays
}

TEST(OlderAddCardRealName, MissingVerificationLeadsToTheRealNamePageTheServiceNames) {
    struct Case {
        const char* answer;
        bool statusPage;
    };
    // Cases with sceneStatus 4, as a number or as text, lead to the status page. Cases with 3, or
    // an empty answer, lead to the real-name page.
    for (const auto& c : {Case{R"({"sceneStatus":4,"realStatus":0})", true}, Case{R"({"sceneStatus":3,"realStatus":0})", false},
                          Case{R"({"sceneStatus":"4","realStatus":null})", true}, Case{R"({})", false}}) {
        TestHost host;
        // The user id holds a "/", so the request path must show it escaped as "%2F" for the id to
        // stay one path segment.
        host.logIn("T0KEN-abc123", "10/01");
        host.service().stub("GET", "/rest/bankTo", R"({"rcd":"M0008_11","rmg":"请先进行实名认证"})");
        host.service().stubPrefix("GET", "/rest/userReal/", c.answer);
        auto page = make<AddBankCardViewController>();
        stackWith(host, page);
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->message(), "请先进行实名认证");
        host.answer("确定");
        // The user id is one segment of the path, escaped for it.
        bool sent = false;
        for (const auto& r : host.service().requests())
            if (r.target.rfind("/rest/userReal/", 0) == 0) sent = r.target.rfind("/rest/userReal/10%2F01?", 0) == 0;
        EXPECT_TRUE(sent) << c.answer;
        if (c.statusPage) EXPECT_TRUE(host.top<NameCheckViewController>()) << c.answer;
        else EXPECT_TRUE(host.top<RealNameViewController>()) << c.answer;
    }
}

TEST(OlderAddCardLoad, OtherRefusalsAreOnlyToldAndNoBindingGoesWithoutTheHolder) {
    TestHost host;
    host.logIn();
    // A refusal code other than the real-name one ("M0008_11" above) is only shown as an alert.
    // The page stays on top and no /rest/userReal/ lookup follows.
    host.service().stub("GET", "/rest/bankTo", R"({"rcd":"M0099","rmg":"系统维护中"})");
    auto page = make<AddBankCardViewController>();
    stackWith(host, page);
    ASSERT_TRUE(host.alert());
    host.answer("确定");
    EXPECT_EQ(host.top(), page);
    EXPECT_EQ(host.service().count("/rest/userReal/1001"), 0u);
    // The binding carries the holder the load brings: without it the tap tells
    // the service's reason again and loads again.
    host.type("请输入银行账号", "6222000011112222333");
    host.type("请输入开户行", "海淀支行");
    // The second load would bring a holder, but the same tap shows the earlier reason, loads again
    // (the second /rest/bankTo) and still sends no binding.
    host.service().stub("GET", "/rest/bankTo", bankTo(kBound));
    host.tap("前往绑定");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "系统维护中");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/bankTo"), 2u);
    EXPECT_EQ(host.service().count("/rest/bankSignSave"), 0u);
}

// The banks to choose from come with the load: after a failed one the bank row
// opens no empty picker but tells the failure and asks again; while the load is
// out the tap waits for it and then opens the picker on the banks.
TEST_F(OlderAddCard, TheBankPickerOpensOnlyOnTheBanksThatCame) {
    host.logIn();
    // A 500 answer with a plain-text body stands for a failed load.
    host.service().stubRaw("GET", "/rest/bankTo", 500, "text/plain", "down");
    page = make<AddBankCardViewController>();
    stackWith(host, page);
    // With no banks loaded, tapping the bank row opens no picker. It shows the network failure
    // once, and the answer counts as the second /rest/bankTo, the one asked again.
    EXPECT_FALSE(openPicker()) << host.screen();
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    EXPECT_EQ(Application::shared().alerts().size(), 1u);
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/bankTo"), 2u);

    // The next load is held, so the picker's behaviour while a load is out can be checked.
    host.service().hang("GET", "/rest/bankTo");
    EXPECT_FALSE(openPicker());  // told once more, and asked again: it is out now
    host.answer("确定");
    ASSERT_EQ(host.service().heldCount(), 1u);
    // While a load is out, another tap neither shows an alert nor asks again. It waits for that
    // load.
    EXPECT_FALSE(openPicker());
    EXPECT_FALSE(host.alert());
    // Once the held answer arrives, the waiting tap opens the picker on its three banks. The count
    // of 3 shows that the wait added no further request.
    host.service().release(FakeService::json(bankTo()));
    host.settle();
    auto picker = host.driver().findClass<PickerView>();
    ASSERT_TRUE(picker) << host.screen();
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(host.service().count("/rest/bankTo"), 3u);
}

TEST_F(OlderAddCard, BackReturnsAsTheBankKeySays) {
    // The stack has two pages below the add-card page. With SessionKey::Bank set to "1", back pops
    // to the root (one page left) and removes the key.
    open(bankTo(), 2);
    host.defaults().setObject("1", SessionKey::Bank);
    host.back();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(host.defaults().has(SessionKey::Bank));
}

TEST(OlderAddCardBack, WithoutTheBankKeyOnePageBack) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/bankTo", bankTo());
    auto nav = make<NavigationController>();
    nav->setViewControllers({make<ViewController>(), make<ViewController>(), make<AddBankCardViewController>()}, false);
    host.showPage(nav, false);
    // With the key set to "2", back goes only one page (two left) and the key is kept.
    host.defaults().setObject("2", SessionKey::Bank);
    host.back();
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(host.defaults().string(SessionKey::Bank), "2");
}

// ---- the bound-card page

TEST(OlderChangeCard, ShowsTheBoundCardFromLooseValues) {
    struct Case {
        std::string extra;
        std::vector<std::string> details;
    };
    // The rows are holder, card number, bank and branch. Case two: an unknown bankId and a null
    // branch give empty bank and branch. Case three: bankId sent as the number 4 still names the
    // second bank, while a null realName and no card number leave those rows empty.
    const Case cases[] = {
        {kBound, {"王小明", "6217000010001234567", "中国建设银行", "北京分行"}},
        {R"("cardNo":"6217","bankId":"99","branch":null)", {"王小明", "6217", "", ""}},
        {R"("realName":null,"bankId":4)", {"", "", "招商银行", ""}},
    };
    for (const auto& c : cases) {
        TestHost host;
        host.logIn();
        host.service().stub("GET", "/rest/bankTo", bankTo(c.extra));
        auto page = make<ChangeBankCardViewController>();
        stackWith(host, page);
        EXPECT_EQ(page->title(), "我的银行卡");
        for (long row = 0; row < 4; ++row) EXPECT_EQ(page->detailForRow(row), c.details[(size_t)row]) << c.extra << " row " << row;
        EXPECT_TRUE(host.showing("所属银行"));
    }
}

TEST(OlderChangeCard, ARefusalIsToldAndTheRowsStayEmpty) {
    TestHost host;
    host.logIn();
    // A refusal is shown with a cancel and a confirm button, and the rows stay empty.
    host.service().stub("GET", "/rest/bankTo", R"({"rcd":"E0009","rmg":"服务维护中"})");
    auto page = make<ChangeBankCardViewController>();
    stackWith(host, page);
    auto alert = host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "服务维护中");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    EXPECT_EQ(page->detailForRow(0), "");
}

TEST(OlderChangeCard, TheHotlineIsDialledOnlyWhenConfirmed) {
    TestHost host;
    host.logIn();
    // The hotline number comes from the "service.hotline" setting.
    Settings::set("service.hotline", "400-800-1234");
    host.service().stub("GET", "/rest/bankTo", bankTo(kBound));
    stackWith(host, make<ChangeBankCardViewController>());
    const std::string button = IconFont::iconString("fa-check-square-o") + "  绑定成功,如需修改请联系我们";

    // The first tap opens the sheet, and cancelling it shows nothing further.
    host.tap(button);
    ASSERT_TRUE(Application::shared().topSheet());
    EXPECT_EQ(Application::shared().topSheet()->title(), "拨打客服热线?");
    host.answer("取消");
    EXPECT_FALSE(host.alert());

    // Choosing to call shows an untitled alert with the number. Cancelling that alert opens no
    // URL.
    host.tap(button);
    host.answer("呼叫 400-800-1234");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "");
    EXPECT_EQ(host.alert()->message(), "400-800-1234");
    host.answer("取消");
    EXPECT_TRUE(Application::shared().openedURLs().empty());

    host.tap(button);
    host.answer("呼叫 400-800-1234");
    host.answer("呼叫");
    EXPECT_EQ(Application::shared().openedURLs(), std::vector<std::string>{"tel://4008001234"});
}
