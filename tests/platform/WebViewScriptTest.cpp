// The web view's model of a document: the finished-load reports (one per frame
// and one for the document), the app's own statements it runs, the content
// height it lays out, and the scripts of the document it never runs.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/RunLoop.h"
#include "uikit/Graphics.h"
#include "uikit/WebView.h"

namespace {

const std::string kCap350 =
    "var script = document.createElement('script');script.type = 'text/javascript';"
    "script.text = \"function ResizeImages() { var myimg,oldwidth;var maxwidth = 350.000000;"
    "for(i=0;i <document.images.length;i++){myimg = document.images[i];"
    "if(myimg.width > maxwidth){oldwidth = myimg.width;myimg.width = maxwidth;}}}\";"
    "document.getElementsByTagName('head')[0].appendChild(script);";

class Recorder : public WebViewDelegate {
public:
    void webViewDidStartLoad(WebView&) override { ++starts; }
    void webViewDidFinishLoad(WebView& w) override {
        ++finishes;
        heights.push_back(w.stringByEvaluatingJavaScriptFromString("document.body.scrollHeight;"));
    }
    int starts = 0, finishes = 0;
    std::vector<std::string> heights;
};

struct Loop {
    Loop() {
        RunLoop::main().reset();
        RunLoop::main().setVirtualTime(true);
    }
    ~Loop() { RunLoop::main().reset(); }
    void settle() { RunLoop::main().runUntilIdle(5); }
};

double height(const std::string& html, double width = 375, const std::string& adjust = "") {
    WebDocument doc(html);
    if (!adjust.empty()) doc.evaluate("document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '" + adjust + "'", width);
    return doc.contentHeight(width);
}

}  // namespace

TEST(WebViewLoads, EachFrameReportsAndThenTheDocument) {
    Loop loop;
    auto view = make<WebView>(Rect(0, 0, 375, 600));
    auto recorder = std::make_shared<Recorder>();
    view->setDelegate(recorder);
    view->loadHTMLString("<p>a</p><iframe src='x'></iframe><iframe src='y'></iframe>", "");
    EXPECT_EQ(recorder->finishes, 0);  // a later turn of the run loop
    loop.settle();
    EXPECT_EQ(recorder->finishes, 3);
    EXPECT_EQ(recorder->starts, 3);
    EXPECT_FALSE(view->isLoading());

    // A newer load supersedes the older one: only its reports come.
    recorder->finishes = 0;
    view->loadHTMLString("<iframe></iframe>", "");
    view->loadHTMLString("<p>b</p>", "");
    loop.settle();
    EXPECT_EQ(recorder->finishes, 1);
}

TEST(WebViewScripts, TheAppsOwnStatements) {
    Loop loop;
    auto view = make<WebView>(Rect(0, 0, 375, 600));
    view->loadHTMLString(R"(<img width="500" height="100"><img width="200" height="40"><img style="width: 600px; height:300px">)", "");
    loop.settle();
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '100%'"),
              "100%");
    EXPECT_EQ(view->document().textSizeAdjust(), "100%");

    // Calling the function before the app defined it does nothing.
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("ResizeImages();"), "");
    EXPECT_EQ(view->document().pictures()[0].width, 500);

    view->stringByEvaluatingJavaScriptFromString(kCap350);
    EXPECT_TRUE(view->document().definesFunction("ResizeImages"));
    view->stringByEvaluatingJavaScriptFromString("ResizeImages();");
    const auto& p = view->document().pictures();
    EXPECT_EQ(p[0].width, 350);
    EXPECT_EQ(p[0].height, 70);
    EXPECT_EQ(p[1].width, 200);  // narrower than the cap: untouched
    EXPECT_EQ(p[2].width, 350);
    EXPECT_EQ(p[2].height, 175);

    // 8 + 70 + 40 + 175 + 8
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight;"), "301");
    // Anything else answers nothing.
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("window.location.href"), "");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("alert(1)"), "");
}

TEST(WebViewScripts, TheDocumentsOwnScriptsNeverRun) {
    Loop loop;
    auto view = make<WebView>(Rect(0, 0, 375, 600));
    view->loadHTMLString("<head><script>function ResizeImages(){var maxwidth=10;for(i=0;i<document.images.length;i++)"
                         "{document.images[i].width=maxwidth;}}</script></head>"
                         "<body onload=\"document.body.innerHTML=''\"><script>document.write('x')</script>"
                         "<img width=\"100\" height=\"50\" onerror=\"this.width=1\"><p>正文</p></body>",
                         "");
    loop.settle();
    EXPECT_FALSE(view->document().definesFunction("ResizeImages"));
    view->stringByEvaluatingJavaScriptFromString("ResizeImages();");
    EXPECT_EQ(view->document().pictures()[0].width, 100);
    EXPECT_EQ(view->text(), "正文");
}

TEST(WebViewLayout, HeightsFollowTheTextMetrics) {
    const double line = std::ceil(Font::system(16).lineHeight());  // 20
    EXPECT_EQ(height(""), 16);
    // A paragraph: margins of 16 inside the body's 8.
    EXPECT_EQ(height("<p>短</p>"), 8 + 16 + line + 16 + 8);
    // Margins between paragraphs collapse.
    EXPECT_EQ(height("<p>一</p><p>二</p>"), 8 + 16 + line + 16 + line + 16 + 8);
    // A line break in a paragraph adds a line; a second one an empty line.
    EXPECT_EQ(height("<p>一<br>二</p>"), 8 + 16 + 2 * line + 16 + 8);
    EXPECT_EQ(height("一<br><br>二"), 8 + line + 19.2 + line + 8);
    // Text wraps at the view's width less the body's margins.
    std::string longText(200, 'a');
    EXPECT_GT(height(longText, 320), height(longText, 414));
    EXPECT_EQ(height(longText, 375), 16 + TextMetrics::size(longText, Font::system(16), 375 - 16).height);
    // The text-size adjustment scales the text; "100%" leaves it as it is.
    EXPECT_EQ(height("<p>字</p>", 375, "100%"), height("<p>字</p>"));
    EXPECT_GT(height("<p>字</p>", 375, "200%"), height("<p>字</p>"));
    // Scripts, styles and the title take no room; a picture without a written height none either.
    EXPECT_EQ(height("<title>标题</title><style>p{}</style><script>x</script><img src='a.png'>"), 16);
    // Entities are text; a lone "<" is text; an unclosed tag ends the document.
    EXPECT_EQ(height("a &lt; b"), 8 + line + 8);
    EXPECT_EQ(height("a < b"), 8 + line + 8);
    EXPECT_EQ(height("a <span unclosed"), 8 + line + 8);
}
