#pragma once
// A web view. There is no web engine behind it: it records what it was asked to
// show (the HTML text and its base address, or the address of a request) and
// reports loads to its delegate as the platform does, on a later turn of the
// main run loop: webViewDidStartLoad, then webViewDidFinishLoad, or
// didFailLoadWithError when a local file cannot be read. A newer load supersedes
// an older one; the older one reports nothing more.
//
// Local files ("file://" addresses) are read, so html() holds what the page
// shows; other addresses are recorded only (html() stays empty). text() is the
// HTML with its tags and scripts taken out, for the outline and for tests.
//
// A document with frames (iframe elements) reports a finished load for each
// frame and then one for itself, as the platform does: a delegate may be told
// more than once that the same document finished loading.
//
// Scripts: stringByEvaluatingJavaScriptFromString runs the few statements the
// app's own pages send (see WebDocument.h) on the view's model of the loaded
// document and answers their value as text; the content's height is laid out
// with the kit's text metrics at the view's current width. Scripts that come
// inside the loaded HTML never run.
#include <memory>
#include <string>

#include "View.h"
#include "WebDocument.h"

class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before a load starts; answering false leaves the view as it was.
    virtual bool shouldStartLoadWithRequest(WebView&, const std::string& url) { return true; }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void didFailLoadWithError(WebView&, const std::string& error) {}
};

class WebView : public View {
public:
    using View::View;

    void loadHTMLString(const std::string& html, const std::string& baseURL);
    // A "file://" address is read from disk; any other address is only recorded.
    void loadRequest(const std::string& url);
    void stopLoading();

    void setDelegate(const std::shared_ptr<WebViewDelegate>& d) { delegate_ = d; }
    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }

    const std::string& html() const { return html_; }
    const std::string& url() const { return url_; }          // "" for HTML text
    const std::string& baseURL() const { return baseURL_; }
    bool isLoading() const { return loading_; }
    int loadCount() const { return loads_; }                 // loads started so far
    std::string text() const;                                // visible text of html()
    bool scalesPageToFit = false;
    bool scrollEnabled = true;  // whether the view scrolls its own content

    // Runs one of the app's own statements on the loaded document ("" for others).
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    // The loaded document as the view models it (empty before a load).
    const WebDocument& document() const { return document_; }

    std::string className() const override { return "WebView"; }
    std::string stateText() const override;

private:
    void begin(const std::string& error);
    std::weak_ptr<WebViewDelegate> delegate_;
    std::string html_, url_, baseURL_;
    WebDocument document_;
    bool loading_ = false;
    int loads_ = 0;
    unsigned long generation_ = 0;
};
using WebViewPtr = std::shared_ptr<WebView>;

// The text of an HTML document: tags, comments, scripts and styles removed,
// the common entities decoded, runs of white space collapsed. Always ends, on
// any input (an unclosed tag or comment ends the text).
std::string htmlToText(const std::string& html);
