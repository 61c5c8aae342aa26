// A tap that does not wait for the app to settle: it lands, and the driver comes
// back with what the tap started still under way, so a second tap can come
// while the first one's request is out, found by its text as any tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestHost.h"
#include "foundation/RunLoop.h"
#include "http/HttpClient.h"
#include "uikit/Button.h"
#include "uikit/TextField.h"
#include "uikit/ViewController.h"

namespace {

// "发送" sends a request each time (no guard of its own); "记下" posts a task.
class SendingPage : public ViewController {
public:
    explicit SendingPage(std::string url) : url_(std::move(url)) {}
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        auto send = make<Button>(Rect(20, 100, 200, 44));
        send->setTitle("发送");
        send->addTarget(this, "send", [this](Control&) {
            HttpRequest request;
            request.url = url_;
            ++sent;
            HttpClient::shared().send(request, [this](const HttpResponse&) { ++answered; });
        });
        view()->addSubview(send);
        auto note = make<Button>(Rect(20, 160, 200, 44));
        note->setTitle("记下");
        note->addTarget(this, "note", [this](Control&) { RunLoop::main().post([this] { ++noted; }); });
        view()->addSubview(note);
        field = make<TextField>(Rect(20, 220, 200, 44));
        field->setPlaceholder("备注");
        view()->addSubview(field);
    }
    int sent = 0, answered = 0, noted = 0;
    std::shared_ptr<TextField> field;

private:
    std::string url_;
};

}  // namespace

TEST(DriverTap, WithoutSettlingASecondTapMeetsTheFirstRequestStillOut) {
    TestHost host(TestHost::Options::unlaunched());
    host.service().hang("GET", "/held");
    auto page = make<SendingPage>(host.service().baseUrl() + "/held");
    host.showPage(page);

    host.tap("发送", {.settle = false});
    EXPECT_EQ(page->sent, 1);
    EXPECT_EQ(HttpClient::shared().inFlight(), 1u);
    host.tap("发送", {.settle = false});
    EXPECT_EQ(page->sent, 2);
    EXPECT_EQ(HttpClient::shared().inFlight(), 2u);
    EXPECT_EQ(page->answered, 0);

    // Both reach the service and are answered once it lets them go.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 2; }));
    host.service().release(FakeService::json("{}"));
    host.settle();
    EXPECT_EQ(page->answered, 2);

    // A tap that does not settle and finds nothing fails as any tap; the taps after
    // it settle again.
    EXPECT_THROW(host.tap("没有这个按钮", {.settle = false}), DriverError);
    host.tap("记下");
    EXPECT_EQ(page->noted, 1);
    host.tap("记下", {.settle = false});
    EXPECT_EQ(page->noted, 1) << "the posted work waits for the app's next turn";
    host.settle();
    EXPECT_EQ(page->noted, 2);
}

TEST(DriverTap, TypingWithoutSettlingGoesOnWhileARequestIsOut) {
    TestHost host(TestHost::Options::unlaunched());
    host.service().hang("GET", "/held");
    auto page = make<SendingPage>(host.service().baseUrl() + "/held");
    host.showPage(page);

    host.tap("发送", {.settle = false});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1; }));
    // The request is still out: typing that waited for the app to settle would not come back.
    host.type("备注", "五十", {.settle = false});
    EXPECT_EQ(page->field->text(), "五十");
    EXPECT_EQ(page->answered, 0);
    EXPECT_THROW(host.type("没有这个输入框", "x", {.settle = false}), DriverError);

    host.service().release(FakeService::json("{}"));
    host.settle();
    EXPECT_EQ(page->answered, 1);
}
