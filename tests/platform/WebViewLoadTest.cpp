// Loading a web view: what it records and what its delegate hears.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/RunLoop.h"
#include "uikit/WebView.h"

namespace {
struct Recorder : WebViewDelegate {
    std::vector<std::string> events;
    bool allow = true;
    bool shouldStartLoadWithRequest(WebView&, const std::string& url) override {
        events.push_back("should " + url);
        return allow;
    }
    void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(WebView& w) override { events.push_back("finish " + w.text()); }
    void didFailLoadWithError(WebView&, const std::string&) override { events.push_back("fail"); }
};

struct WebViewLoad : ::testing::Test {
    void SetUp() override {
        // Each test starts from an emptied main run loop, so callbacks queued by an earlier test
        // cannot arrive here. With virtual time set, queued work waits until the test drains the
        // loop with runUntilIdle.
        RunLoop::main().reset();
        RunLoop::main().setVirtualTime(true);
        web = make<WebView>(Rect(0, 0, 320, 480));
        recorder = std::make_shared<Recorder>();
        web->setDelegate(recorder);
    }
    std::shared_ptr<WebView> web;
    std::shared_ptr<Recorder> recorder;
};
}  // namespace

TEST_F(WebViewLoad, HtmlTextIsShownAndReportedOnALaterTurn) {
    // The markup mixes an entity, nested tags and a script, so the finish entry checks that the
    // text decodes "&amp;" to "&", drops the tags and leaves out the script body.
    web->loadHTMLString("<p>你好 &amp; <b>欢迎</b></p><script>alert(1)</script>", "https://example.com/");
    EXPECT_TRUE(web->isLoading());
    // The should-start question is asked synchronously inside loadHTMLString. The start and finish
    // callbacks wait for the run loop.
    EXPECT_EQ(recorder->events, std::vector<std::string>{"should https://example.com/"});
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"should https://example.com/", "start", "finish 你好 & 欢迎"}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->baseURL(), "https://example.com/");
    // A string load keeps the base it was given, but its url stays empty.
    EXPECT_EQ(web->url(), "");
}

TEST_F(WebViewLoad, LocalFilesAreReadAndAMissingOneFails) {
    auto path = std::filesystem::temp_directory_path() / "lendclient-webview-test.html";
    std::ofstream(path) << "<html><body><h1>标题</h1>正文</body></html>";
    web->loadRequest("file://" + path.string());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder->events.back(), "finish 标题 正文");
    std::filesystem::remove(path);

    // The file was removed above, so this load fails. The failure also empties html, rather than
    // keeping the previous page.
    web->loadRequest("file://" + path.string());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder->events.back(), "fail");
    EXPECT_EQ(web->html(), "");
}

TEST_F(WebViewLoad, OnlyTheNewestLoadReportsAndARefusedLoadChangesNothing) {
    // Both loads are queued before the loop runs, so the first is superseded and never reports
    // finish.
    web->loadHTMLString("<p>一</p>", "");
    web->loadHTMLString("<p>二</p>", "");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "finish 二"), 1);
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "finish 一"), 0);

    recorder->allow = false;
    // The delegate refuses this load, so the text keeps the last page's content. loadCount stays
    // at the two loads that were allowed.
    web->loadRequest("https://elsewhere.example/");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(web->text(), "二");
    EXPECT_EQ(web->loadCount(), 2);
}

TEST(HtmlToText, EndsOnBrokenMarkup) {
    // An unclosed tag, comment or script ends the text at its start. Separate paragraphs are
    // joined by one space.
    EXPECT_EQ(htmlToText("a<b"), "a");
    EXPECT_EQ(htmlToText("a<!-- never closed"), "a");
    EXPECT_EQ(htmlToText("x<script>never closed"), "x");
    EXPECT_EQ(htmlToText("<p>a</p><p>b</p>"), "a b");
    EXPECT_EQ(htmlToText(""), "");
}
