// A page's submission (Submission): one at a time unless it may overlap, its
// upload through the request wrapper, what a failed answer is told as, and the
// answers a page forgot. A small page over the fake service, on virtual time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/Submission.h"
#include "uikit/Application.h"
#include "uikit/ViewController.h"

namespace {

class FormPage : public ViewController {
public:
    Submission submission;
    int succeeded = 0;
    int failed = 0;
    bool send(Submission::Request request = {}) {
        request.success = [this](const Value&) { ++succeeded; };
        request.failed = [this] { ++failed; };
        return submission.post(this, ServiceConfig::serviceBase() + "/save", {{"a", "1"}}, request);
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

TEST(Submission, AnAnswerThatCannotBeReadIsToldAsThePageSays) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        std::string failureMessage;
        const char* told;
    };
    const Case cases[] = {
        {"an error status", 500, "down", "上传失败", "上传失败"},
        {"not JSON", 200, "<html>", "上传失败", "上传失败"},
        {"an error status, no message named", 500, "down", "", "获取数据失败,请检查您的网络"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.host.service().stubRaw("POST", "/rest/save", c.status, "text/html", c.body);
        f.page->send({.failureMessage = c.failureMessage});
        f.host.settle();
        ASSERT_TRUE(f.host.alert());
        EXPECT_EQ(f.host.alert()->message(), c.told);
        EXPECT_EQ(f.page->failed, 1);
    }
    // No answer at all: the network.
    Fixture f;
    f.host.service().stop();
    f.page->send({.failureMessage = "上传失败"});
    f.host.settle();
    ASSERT_TRUE(f.host.alert());
    EXPECT_EQ(f.host.alert()->message(), "获取数据失败,请检查您的网络");
}

TEST(Submission, ForgottenAnswersAreNotHandled) {
    Fixture f;
    f.host.service().hang("POST", "/rest/save");
    f.page->send();
    f.waitHanging(1);
    StatusOverlay::showWithStatus("提交中", f.page.get());
    f.page->submission.forget();
    EXPECT_FALSE(f.page->submission.inFlight());
    f.host.service().release(FakeService::json(R"({"rcd":"E1","rmg":"不行"})"));
    f.host.settle();
    EXPECT_FALSE(f.host.alert());
    EXPECT_EQ(StatusOverlay::text(), "提交中");
}
