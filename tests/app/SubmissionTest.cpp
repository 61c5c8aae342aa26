// A page's submission (Submission): one at a time unless it may overlap, its
// upload through the request wrapper, what a failed answer is told as, and the
// answers a page forgot. A small page over the fake service, on virtual time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "net/NetWorkingEngine.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/Figures.h"
#include "ui/FormFill.h"
#include "ui/FreshForm.h"
#include "ui/PageLoad.h"
#include "ui/Session.h"
#include "ui/Submission.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/PickerView.h"
#include "uikit/TextField.h"
#include "uikit/ViewController.h"

namespace {

class FormPage : public ViewController, public FreshForm::Anew {
public:
    Submission submission;
    int succeeded = 0;
    int failed = 0;
    int notKnown = 0;
    // The form: an amount, a password, a note that may stay empty.
    std::shared_ptr<TextField> amount = make<TextField>(Rect(0, 0, 100, 30));
    std::shared_ptr<TextField> password = make<TextField>(Rect(0, 40, 100, 30));
    std::shared_ptr<TextField> note = make<TextField>(Rect(0, 80, 100, 30));
    // What the member picked besides the fields.
    std::string picked;
    std::shared_ptr<ViewController> anew() const override { return make<FormPage>(); }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        amount->setPlaceholder("金额");
        password->setPlaceholder("密码");
        note->setPlaceholder("备注");
        for (auto& field : {amount, password, note}) view()->addSubview(field);
    }
    bool send(Submission::Request request = {}) {
        request.success = [this](const Value&) { ++succeeded; };
        request.failed = [this](bool unknown) {
            ++failed;
            notKnown += unknown;
        };
        return submission.post(this, ServiceConfig::serviceBase() + "/save", {{"a", amount->text()}}, request);
    }
    bool upload(bool overlaps) {
        return submission.upload(this, ServiceConfig::serviceBase() + "/up", HttpPart{"imgFile", "userAvatar", "image/jpeg", "JPEG"},
                                 {.success = [this](const Value&) { ++succeeded; }, .overlaps = overlaps});
    }
};

struct Fixture {
    TestHost host{TestHost::Options::unlaunched()};
    std::shared_ptr<FormPage> page = make<FormPage>();
    Fixture() {
        host.logIn("T0K+EN&1");
        host.showPage(page);
    }
    void waitHanging(size_t n) {
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == n; }));
    }
    // The page's submission answered with nothing: the outcome not known is
    // told, and the page the kit made anew in its place (null when none).
    std::shared_ptr<FormPage> lostAndMadeAnew() {
        host.service().stubAnswer("POST", "/rest/save", FakeService::droppedAnswer());
        page->send();
        host.settle();
        host.answer("确定");
        auto fresh = host.top<FormPage>();
        return fresh != page ? fresh : nullptr;
    }
};

}  // namespace

TEST(Submission, ASecondWhileOneIsOutSendsNothingUnlessItMayOverlap) {
    Fixture f;
    f.host.service().hang("POST", "/rest/save");
    EXPECT_TRUE(f.page->send());
    f.waitHanging(1);
    EXPECT_TRUE(f.page->submission.inFlight());
    EXPECT_FALSE(f.page->send());
    EXPECT_EQ(HttpClient::shared().inFlight(), 1u);
    f.host.service().release(FakeService::json(R"({"rcd":"R0001"})"));
    f.host.settle();
    EXPECT_EQ(f.host.service().count("/rest/save"), 1u);
    EXPECT_EQ(f.page->succeeded, 1);
    EXPECT_FALSE(f.page->submission.inFlight());
    // Its answer lets the next one through.
    f.host.service().stub("POST", "/rest/save", R"({"rcd":"R0001"})");
    EXPECT_TRUE(f.page->send());
    f.host.settle();
    EXPECT_EQ(f.host.service().count("/rest/save"), 2u);

    // Uploads that may overlap: both go, each answer is handled.
    f.host.service().hang("POST", "/rest/up");
    EXPECT_TRUE(f.page->upload(true));
    EXPECT_TRUE(f.page->upload(true));
    f.waitHanging(2);
    f.host.service().release(FakeService::json(R"({"rcd":"R0001"})"));
    f.host.settle();
    EXPECT_EQ(f.page->succeeded, 4);
}

TEST(Submission, AnUploadGoesThroughTheWrapperWithTheTokenInTheQuery) {
    Fixture f;
    f.host.service().stub("POST", "/rest/up", R"({"rcd":"R0001"})");
    f.page->upload(false);
    f.host.settle();
    auto request = f.host.service().lastRequest("/rest/up");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryFields, (FakeService::Fields{{"token", "T0K+EN&1"}}));
    EXPECT_TRUE(request->formFields.empty());
    ASSERT_EQ(request->parts.size(), 1u);
    EXPECT_EQ(request->parts[0].name, "imgFile");
    EXPECT_EQ(request->parts[0].fileName, "userAvatar");
    EXPECT_EQ(request->parts[0].contentType, "image/jpeg");
    EXPECT_EQ(request->parts[0].data, "JPEG");
    EXPECT_EQ(f.page->succeeded, 1);
}

// Only a request that never went out is told as failed; one that went out and
// got no answer it could read may have been carried out, and is told as not
// known (the figures asked for again), unless sending it again does no harm.
TEST(Submission, WhatWentWrongIsToldByWhereItWentWrong) {
    const std::string network = "获取数据失败,请检查您的网络";
    const Submission::Unknown investment{"投资", "在投资记录中查看"};
    const std::string notKnown = "网络异常,投资结果未知,请稍后在投资记录中查看";
    enum class Fault { Dropped, ErrorStatus, Redirect, NotJson, NeverSent };
    struct Case {
        const char* what;
        Fault fault;
        bool againIsHarmless;
        std::string failureMessage;
        std::string told;
    };
    const Case cases[] = {
        {"the answer lost", Fault::Dropped, false, "", notKnown},
        {"an error status", Fault::ErrorStatus, false, "", notKnown},
        {"a redirect", Fault::Redirect, false, "", notKnown},
        {"not JSON", Fault::NotJson, false, "", notKnown},
        {"never sent", Fault::NeverSent, false, "", network},
        {"harmless, the answer lost", Fault::Dropped, true, "上传失败", network},
        {"harmless, an error status", Fault::ErrorStatus, true, "上传失败", "上传失败"},
        {"harmless, not JSON", Fault::NotJson, true, "上传失败", "上传失败"},
        {"harmless, an error status, no message named", Fault::ErrorStatus, true, "", network},
        {"harmless, never sent", Fault::NeverSent, true, "上传失败", network},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        auto& service = f.host.service();
        switch (c.fault) {
        case Fault::Dropped:
            // A connection kept from a load first: the submission still goes once, on its own.
            service.stub("GET", "/rest/load", R"({"rcd":"R0001"})");
            NetWorkingEngine::make([](const Value&) {}, [](const NetError&) {})->getString(ServiceConfig::serviceBase() + "/load");
            f.host.settle();
            service.stubAnswer("POST", "/rest/save", FakeService::droppedAnswer());
            break;
        case Fault::ErrorStatus: service.stubRaw("POST", "/rest/save", 500, "text/html", "down"); break;
        // A redirect carrying a success is no success: the client follows none.
        case Fault::Redirect:
            service.stubAnswer("POST", "/rest/save",
                               {302, "application/json", R"({"rcd":"R0001"})", {{"Location", service.baseUrl() + "/rest/ok"}}});
            service.stub("*", "/rest/ok", R"({"rcd":"R0001"})");
            break;
        case Fault::NotJson: service.stubRaw("POST", "/rest/save", 200, "text/html", "<html>"); break;
        case Fault::NeverSent: service.stop(); break;
        }
        int changed = 0;
        Figures::Watch watch;
        watch.watch(Figures::Money, [&](const Figures::Change&) { ++changed; });
        f.page->amount->setText("100");
        f.page->send({.unknown = investment,
                      .againIsHarmless = c.againIsHarmless,
                      .changes = Figures::Money,
                      .failureMessage = c.failureMessage});
        f.host.settle();
        ASSERT_TRUE(f.host.alert());
        EXPECT_EQ(f.host.alert()->title(), "提示");
        EXPECT_EQ(f.host.alert()->message(), c.told);
        EXPECT_EQ(f.page->succeeded, 0);
        EXPECT_EQ(f.page->failed, 1);
        // Not known: the service may have acted. The amount typed goes (nothing
        // sends it a second time) and the figures are asked for again.
        const bool unknown = c.told == notKnown;
        EXPECT_EQ(f.page->notKnown, unknown ? 1 : 0);
        auto shown = f.host.top<FormPage>();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown != f.page, unknown);
        EXPECT_EQ(shown->amount->text(), unknown ? "" : "100");
        EXPECT_EQ(changed, unknown ? 1 : 0);
        if (unknown) {
            // Nothing is sent again until the member typed it again.
            f.host.answer("确定");
            EXPECT_FALSE(shown->send());
            ASSERT_TRUE(f.host.alert());
            EXPECT_EQ(f.host.alert()->message(), "请输入完整的信息");
            f.host.answer("确定");
            ASSERT_TRUE(shown->amount->typeText("100"));
            EXPECT_TRUE(shown->send());
            f.host.settle();
            EXPECT_EQ(service.count("/rest/save"), 2u);
            continue;
        }
        EXPECT_FALSE(f.page->submission.inFlight());
        if (c.fault != Fault::NeverSent) {
            EXPECT_EQ(service.count("/rest/save"), 1u);
            EXPECT_EQ(service.count("/rest/ok"), 0u);
        }
    }
    // Unnamed, it is still told as not known.
    Fixture f;
    f.host.service().stubRaw("POST", "/rest/save", 502, "text/html", "bad gateway");
    f.page->send();
    f.host.settle();
    ASSERT_TRUE(f.host.alert());
    EXPECT_EQ(f.host.alert()->message(), "网络异常,提交结果未知,请稍后查看");
}

// After an outcome not known the page is made anew where it stands, below a
// page pushed over it meanwhile: nothing the member typed or picked comes
// along, the old page's loads touch nothing, and nothing goes until each
// field that held text holds text again and the member typed in one of them
// (text written in code, as a load writes it, is not the member asking again).
TEST(Submission, AfterAnOutcomeNotKnownThePageIsMadeAnew) {
    Fixture f;
    auto& service = f.host.service();
    auto old = f.page;
    old->amount->setText("5000");
    old->password->setText("pw-1234");
    old->picked = "注册红包";
    service.hang("POST", "/rest/save");
    old->send({.changes = Figures::Money});
    f.waitHanging(1);
    // A load of the page, out when the answer is lost.
    PageLoad terms;
    int termsSeen = 0;
    service.hang("GET", "/rest/terms");
    terms.start(old.get(), {.url = ServiceConfig::serviceBase() + "/terms", .received = [&](const Value&) { ++termsSeen; }});
    f.waitHanging(2);
    // A page pushed over it while the answer is out stays on top.
    auto nav = old->navigationController();
    ASSERT_TRUE(nav);
    auto over = make<ViewController>();
    nav->pushViewController(over, false);
    f.host.settle();
    service.releaseOldest(FakeService::droppedAnswer());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.alert() != nullptr; }));
    // The old page's load answers after: it touches nothing.
    service.release(FakeService::json(R"({"rcd":"R0001"})"));
    f.host.settle();
    ASSERT_TRUE(f.host.alert());
    EXPECT_EQ(f.host.alert()->message(), "网络异常,提交结果未知,请稍后查看");
    f.host.answer("确定");
    EXPECT_EQ(termsSeen, 0);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController(), over);
    auto fresh = std::dynamic_pointer_cast<FormPage>(nav->viewControllers().front());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    nav->popViewControllerAnimated(false);
    f.host.settle();
    EXPECT_EQ(fresh->amount->text(), "");
    EXPECT_EQ(fresh->password->text(), "");
    EXPECT_EQ(fresh->picked, "");

    // Written back in code, as a load writes a field, the form is not the member asking again.
    service.stub("POST", "/rest/save", R"({"rcd":"R0001"})");
    fresh->amount->setText("5000");
    fresh->password->setText("pw-1234");
    EXPECT_FALSE(fresh->send());
    ASSERT_TRUE(f.host.alert());
    EXPECT_EQ(f.host.alert()->message(), "请输入完整的信息");
    f.host.answer("确定");
    // The member edits the password: while it is empty the form is still held.
    ASSERT_TRUE(fresh->password->deleteBackward());
    fresh->password->setText("");
    EXPECT_FALSE(fresh->send());
    f.host.answer("确定");
    // Typed again, it goes; the note was empty when it went and holds nothing back.
    ASSERT_TRUE(fresh->password->typeText("pw-1234"));
    EXPECT_TRUE(fresh->send());
    f.host.settle();
    EXPECT_EQ(service.count("/rest/save"), 2u);
    EXPECT_EQ(fresh->succeeded, 1);
}

// A field that held text holds the next submission of the page made anew only
// while the member can type in it: once the part of the page it lies in is
// hidden (the form changed mode), or it left the window, it holds nothing back.
TEST(Submission, AnEmptiedFieldOutOfSightHoldsNothingBack) {
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "its part removed" : "its part hidden");
        Fixture f;
        auto& service = f.host.service();
        f.page->note->setText("300");
        f.page->amount->setText("5000");
        auto fresh = f.lostAndMadeAnew();
        ASSERT_TRUE(fresh);
        ASSERT_TRUE(fresh->amount->typeText("5000"));
        service.stub("POST", "/rest/save", R"({"rcd":"R0001"})");
        EXPECT_FALSE(fresh->send());
        f.host.answer("确定");
        if (removed) fresh->note->removeFromSuperview();
        else fresh->note->setHidden(true);
        EXPECT_TRUE(fresh->send());
        f.host.settle();
        EXPECT_EQ(service.count("/rest/save"), 2u);
    }
}

// An answer speaks only to the session it went out with. Whatever it is, when
// it comes after the member logged out, or after another member logged in, it
// is told to nobody, calls none of the page's handlers, asks no figures again
// and leaves the form as it is; only the overlay the page showed for it goes.
// Nor does it hold the new session's submissions back.
TEST(Submission, AnAnswerNeverOutlivesItsSession) {
    struct Answer {
        const char* what;
        FakeService::Answer answer;
        bool mayHaveActed;  // the figures it may have changed are asked for again
    };
    const std::vector<Answer> answers = {
        {"a success", FakeService::json(R"({"rcd":"R0001"})"), true},
        {"a refusal", FakeService::json(R"({"rcd":"E1","rmg":"交易密码错误"})"), true},
        {"the session lost", FakeService::json(R"({"rcd":"U0000","rmg":"请登录"})"), false},
        {"the answer lost", FakeService::droppedAnswer(), true},
        {"an error status", FakeService::json("<html>", 500), true},
    };
    for (const bool anotherMember : {false, true}) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(a.what) + (anotherMember ? ", another member logged in" : ", logged out"));
            Fixture f;
            auto& service = f.host.service();
            service.hang("POST", "/rest/save");
            int changed = 0;
            Figures::Watch watch;
            watch.watch(Figures::Money, [&](const Figures::Change&) { ++changed; });
            f.page->amount->setText("100");
            StatusOverlay::showWithStatus("数据提交中,请稍等", f.page.get());
            ASSERT_TRUE(f.page->send({.changes = Figures::Money}));
            f.waitHanging(1);
            Session::close();
            if (anotherMember) f.host.logIn("OTHER-T0KEN", "2002");
            // The new session's own submission is not held back by the old one's.
            EXPECT_FALSE(f.page->submission.inFlight());
            service.releaseOldest(a.answer);
            f.host.settle();
            EXPECT_FALSE(f.host.alert()) << f.host.alert()->message();
            EXPECT_EQ(f.page->succeeded + f.page->failed, 0);
            EXPECT_EQ(changed, a.mayHaveActed ? 1 : 0);
            EXPECT_EQ(f.page->amount->text(), "100");
            EXPECT_FALSE(StatusOverlay::isVisible());
            // The token now held (or none) is still the one stored.
            EXPECT_EQ(f.host.defaults().string(SessionKey::Token), anotherMember ? "OTHER-T0KEN" : "");
            service.stub("POST", "/rest/save", R"({"rcd":"R0001"})");
            EXPECT_TRUE(f.page->send());
            f.host.settle();
            EXPECT_EQ(f.page->succeeded, 1);
        }
    }
}

// A page that stands where nothing can replace it (presented by itself) is not
// made anew: its fields are emptied and held in place. A load that writes the
// whole form back does not release it, whatever the member typed before the
// tap: only an edit since.
TEST(Submission, AFormHeldInPlaceIsReleasedOnlyByAnEditSince) {
    TestHost host{TestHost::Options::unlaunched()};
    host.logIn();
    auto root = make<ViewController>();
    host.showPage(root, false);
    auto page = make<FormPage>();
    root->presentViewController(page, false);
    host.settle();
    ASSERT_TRUE(page->amount->typeText("5000"));
    ASSERT_TRUE(page->password->typeText("pw-1234"));
    host.service().stubAnswer("POST", "/rest/save", FakeService::droppedAnswer());
    page->send();
    host.settle();
    ASSERT_TRUE(host.alert());
    host.answer("确定");
    EXPECT_EQ(page->presentingViewController(), root);
    EXPECT_EQ(page->amount->text(), "");
    EXPECT_EQ(page->password->text(), "");
    // Written back in code, as a load writes them.
    FormFill fill;
    fill.fill(page->amount, "5000");
    fill.fill(page->password, "pw-1234");
    host.service().stub("POST", "/rest/save", R"({"rcd":"R0001"})");
    EXPECT_FALSE(page->send());
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "请输入完整的信息");
    host.answer("确定");
    ASSERT_TRUE(page->amount->typeText("0"));
    EXPECT_TRUE(page->send());
    host.settle();
    EXPECT_EQ(host.service().count("/rest/save"), 2u);
}

// What an outcome not known holds, it holds in the session it happened in: once
// that session ended and another began, the page's next submission goes.
TEST(Submission, AHoldOfAnotherSessionHoldsNothing) {
    Fixture f;
    f.page->amount->setText("5000");
    auto fresh = f.lostAndMadeAnew();
    ASSERT_TRUE(fresh);
    fresh->amount->setText("5000");
    f.host.service().stub("POST", "/rest/save", R"({"rcd":"R0001"})");
    EXPECT_FALSE(fresh->send());
    f.host.answer("确定");
    Session::close();
    f.host.logIn("OTHER-T0KEN", "2002");
    EXPECT_TRUE(fresh->send());
    f.host.settle();
    EXPECT_EQ(f.host.service().count("/rest/save"), 2u);
}

// One record of the member's edits, the fields' clock: typing, deleting and a
// row picked on a field's wheel that changes it are the member's; a fill is
// not, nor a row that leaves the value a load wrote. What the member edited a
// fill does not write over; what they did not, it does.
TEST(FormFill, WritesOnlyWhatTheMemberDidNotEditSinceTheLastFill) {
    TestHost host{TestHost::Options::unlaunched()};
    auto page = make<FormPage>();
    host.showPage(page);
    const FormFill fill;
    // Typed before any fill: the member's.
    ASSERT_TRUE(page->amount->typeText("1"));
    EXPECT_TRUE(fill.edited(page->amount));
    EXPECT_FALSE(fill.fill(page->amount, "5000"));
    EXPECT_EQ(page->amount->text(), "1");
    // Filled, then the same text typed again: the member's.
    EXPECT_TRUE(fill.fill(page->password, "pw"));
    EXPECT_FALSE(fill.edited(page->password));
    ASSERT_TRUE(page->password->deleteBackward());
    ASSERT_TRUE(page->password->typeText("w"));
    EXPECT_EQ(page->password->text(), "pw");
    EXPECT_TRUE(fill.edited(page->password));
    EXPECT_FALSE(fill.fill(page->password, "other"));
    // Filled, then emptied with the delete key: the member's too.
    EXPECT_TRUE(fill.fill(page->note, "a"));
    ASSERT_TRUE(page->note->deleteBackward());
    EXPECT_TRUE(fill.edited(page->note));
    EXPECT_FALSE(fill.fill(page->note, "b"));
    EXPECT_EQ(page->note->text(), "");

    // A wheel standing in for a field's keyboard.
    struct Banks : PickerViewDataSource, PickerViewDelegate {
        std::shared_ptr<TextField> field;
        long numberOfComponentsInPickerView(PickerView&) override { return 1; }
        long numberOfRowsInComponent(PickerView&, long) override { return 2; }
        std::string titleForRow(PickerView&, long row, long) override { return row ? "中国银行" : "中国建设银行"; }
        void didSelectRow(PickerView& picker, long row, long component) override {
            field->setText(titleForRow(picker, row, component));
        }
    };
    auto banks = std::make_shared<Banks>();
    auto bank = make<TextField>(Rect(0, 120, 100, 30));
    bank->setPlaceholder("银行");
    banks->field = bank;
    auto wheel = make<PickerView>();
    wheel->setDataSource(banks);
    wheel->setDelegate(banks);
    bank->inputView = wheel;
    page->view()->addSubview(bank);
    EXPECT_TRUE(fill.fill(bank, "中国建设银行"));
    ASSERT_TRUE(bank->becomeFirstResponder());
    wheel->reloadAllComponents();
    // The row of the bank the load wrote: no edit, a later fill writes it.
    ASSERT_TRUE(wheel->pickRow(0, 0));
    EXPECT_FALSE(fill.edited(bank));
    // Another bank: the member's.
    ASSERT_TRUE(wheel->pickRow(1, 0));
    EXPECT_TRUE(fill.edited(bank));
    EXPECT_FALSE(fill.fill(bank, "中国建设银行"));
    EXPECT_EQ(bank->text(), "中国银行");
}
