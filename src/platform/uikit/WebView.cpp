/*
 * Carries out the web view's loads and pulls plain text out of its HTML. loadHTMLString and
 * loadRequest first ask the delegate, then record what was asked for and rebuild the WebDocument
 * model; begin() posts the delegate reports to the main run loop. Each load and each stopLoading
 * raises a generation counter, and a posted report whose generation is no longer current returns
 * without reporting. htmlToText removes tags, comments, scripts and styles, giving the text that
 * text() and stateText() use.
 */
#include "WebView.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "foundation/Url.h"

namespace {
// Only the text is lowered, so `word` must already be lower case. Text that ends before `word`
// does never matches.
bool startsWithNoCase(const std::string& s, size_t at, const char* word) {
    for (size_t i = 0; word[i]; ++i) {
        if (at + i >= s.size()) return false;
        if (std::tolower((unsigned char)s[at + i]) != word[i]) return false;
    }
    return true;
}

// Position after the closing tag `</name`...`>` (case-insensitive), or npos.
size_t skipElement(const std::string& s, size_t from, const char* closing) {
    // "</SCRIPT >" matches "</script", and the position just past its '>' is returned. A closing
    // tag with no '>' counts as not found.
    for (size_t i = from; i < s.size(); ++i)
        if (s[i] == '<' && startsWithNoCase(s, i, closing)) {
            size_t end = s.find('>', i);
            return end == std::string::npos ? std::string::npos : end + 1;
        }
    return std::string::npos;
}

std::string decodeEntities(const std::string& s) {
    // replaceAll runs in this order, with &amp; last, so "&amp;lt;" becomes "&lt;" and not "<".
    static const std::pair<const char*, const char*> entities[] = {
        {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&amp;", "&"}};
    std::string out = s;
    for (auto& [from, to] : entities) out = text::replaceAll(out, from, to);
    return out;
}
}  // namespace

std::string htmlToText(const std::string& html) {
    std::string raw;
    size_t i = 0;
    const size_t n = html.size();
    while (i < n) {
        char c = html[i];
        if (c != '<') {
            raw += c;
            ++i;
            continue;
        }
        // A comment with no "-->" swallows the rest of the input.
        if (html.compare(i, 4, "<!--") == 0) {
            size_t end = html.find("-->", i + 4);
            i = end == std::string::npos ? n : end + 3;
            continue;
        }
        bool script = startsWithNoCase(html, i, "<script");
        bool style = startsWithNoCase(html, i, "<style");
        size_t close = html.find('>', i);
        if (close == std::string::npos) break;  // an unclosed tag ends the text
        std::string tag = html.substr(i + 1, close - i - 1);
        i = close + 1;
        // The element's content is skipped up to and past its closing tag. With no closing tag,
        // the text ends here.
        if (script || style) {
            i = skipElement(html, i, script ? "</script" : "</style");
            if (i == std::string::npos) i = n;
            continue;
        }
        // Block-level tags break the text.
        std::string name;
        // The leading '/' is skipped, so closing tags break the text too: "</P class=x" gives "p".
        // The name stops at the first character that is not alphanumeric.
        for (char t : tag) {
            if (t == '/' && name.empty()) continue;
            if (!std::isalnum((unsigned char)t)) break;
            name += (char)std::tolower((unsigned char)t);
        }
        // The space keeps words apart across blocks: "a<br>b" gives "a b". Inline tags add
        // nothing, so "a<b>b</b>" gives "ab".
        if (name == "br" || name == "p" || name == "div" || name == "li" || name == "tr" || name == "h1" ||
            name == "h2" || name == "h3" || name == "h4" || name == "title")
            raw += ' ';
    }
    std::string decoded = decodeEntities(raw);
    std::string out;
    bool blank = false;
    // Entities are decoded first, so &nbsp; collapses like any other space. A space is only
    // written before the next visible character, so leading and trailing white space vanish: "  a
    // \n b " gives "a b".
    for (char c : decoded) {
        bool ws = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (ws) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    // A refusal leaves every field as it was and starts no load. HTML text with no base address is
    // offered to the delegate as "about:blank".
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, baseURL.empty() ? "about:blank" : baseURL)) return;
    html_ = html;
    url_.clear();
    baseURL_ = baseURL;
    document_ = WebDocument(html_);
    begin("");
}

void WebView::loadRequest(const std::string& url) {
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, url)) return;
    url_ = url;
    baseURL_ = url;
    html_.clear();
    // The model is emptied first, so a non-file address or a failed read leaves it empty.
    document_ = WebDocument();
    std::string error;
    if (url.rfind("file://", 0) == 0) {
        std::string path = Url::decode(url.substr(7));
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::stringstream ss;
            ss << in.rdbuf();
            html_ = ss.str();
            document_ = WebDocument(html_);
        } else {
            error = "The file could not be read: " + path;
        }
    }
    begin(error);
}

void WebView::begin(const std::string& error) {
    // Every load that begins is counted, failed reads included.
    ++loads_;
    loading_ = true;
    // Any later begin() or stopLoading() raises generation_, so this load's queued report then
    // does nothing.
    unsigned long generation = ++generation_;
    // A failed load reports no frame loads.
    const int frames = error.empty() ? document_.frameCount() : 0;
    // The weak pointer stops a queued report from keeping the view alive; once the view is gone,
    // nothing is reported. shared_from_this requires the view to be owned by a shared_ptr.
    std::weak_ptr<WebView> weak = std::static_pointer_cast<WebView>(shared_from_this());
    RunLoop::main().post([weak, generation, error, frames] {
        auto self = weak.lock();
        if (!self || self->generation_ != generation) return;
        auto d = self->delegate();
        if (d) d->webViewDidStartLoad(*self);
        // Each frame of the document loads and reports on its own, before the document.
        for (int i = 0; i < frames; ++i) {
            if (self->generation_ != generation) return;
            if (d) d->webViewDidStartLoad(*self);
            if (self->generation_ != generation) return;
            if (d) d->webViewDidFinishLoad(*self);
        }
        if (self->generation_ != generation) return;
        // loading_ is cleared before the final callback, so the delegate already sees isLoading()
        // as false.
        self->loading_ = false;
        if (!error.empty()) {
            if (d) d->didFailLoadWithError(*self, error);
        } else if (d) {
            d->webViewDidFinishLoad(*self);
        }
    });
}

// A stop counts no load and sends no report; it only outdates the pending one.
void WebView::stopLoading() {
    ++generation_;
    loading_ = false;
}

std::string WebView::text() const { return htmlToText(html_); }

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    // Layout uses the view's frame width at the moment of the call.
    return document_.evaluate(script, frame().width());
}

std::string WebView::stateText() const {
    std::string s;
    if (!url_.empty()) s += "url=" + text::quoted(url_);
    std::string t = text();
    if (!t.empty()) {
        if (!s.empty()) s += " ";
        // Text longer than 40 characters is cut to 40 and ends with "…".
        s += "text=" + text::quoted(text::length(t) > 40 ? text::substringTo(t, 40) + "…" : t);
    }
    if (loading_) s += s.empty() ? "loading" : " loading";
    return s;
}
