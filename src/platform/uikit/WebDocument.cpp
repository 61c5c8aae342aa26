/*
 * Reads an HTML string once into a flat list of items (text runs carrying a font size and
 * boldness, line breaks, block margins and pictures), with a separate list of pictures and a count
 * of iframes. contentHeight replays those items to estimate the page's height for a given view
 * width: an 8 point body margin, 16 point body text, collapsed block margins, and pictures counted
 * only by their stated heights. evaluate answers a small set of script forms and reports "" for
 * anything else. Those forms set the text size adjustment that contentHeight scales text by, read
 * the scroll height, define functions through an injected script element, and call a defined
 * function with no arguments. callFunction can only cap picture widths. After that the heights
 * depend on the calls made so far.
 */
#include "WebDocument.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>

#include "Graphics.h"
#include "foundation/Text.h"
#include "foundation/Value.h"

namespace {
constexpr double kBodyMargin = 8;
constexpr double kBodyFont = 16;

std::string lower(std::string s) {
    for (auto& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f'; }

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    std::map<std::string, std::string> attributes;  // names lower case
};

// Reads the tag starting at s[i] == '<'; i ends after its '>' (or at the end of
// the text for a tag that never closes). Quoted attribute values may hold '>'.
Tag readTag(const std::string& s, size_t& i) {
    Tag tag;
    const size_t n = s.size();
    // i now points past the '<'. A '/' right after it marks a closing tag.
    ++i;
    if (i < n && s[i] == '/') {
        tag.closing = true;
        ++i;
    }
    while (i < n && (std::isalnum((unsigned char)s[i]) || s[i] == '-' || s[i] == ':')) tag.name += (char)std::tolower((unsigned char)s[i++]);
    // Attributes are read until '>'. Blanks and '/' between them are skipped, so "<br/>" and "<img
    // ... />" end cleanly.
    while (i < n && s[i] != '>') {
        if (isBlank(s[i]) || s[i] == '/') {
            ++i;
            continue;
        }
        std::string name;
        while (i < n && !isBlank(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') name += (char)std::tolower((unsigned char)s[i++]);
        while (i < n && isBlank(s[i])) ++i;
        std::string value;
        if (i < n && s[i] == '=') {
            ++i;
            while (i < n && isBlank(s[i])) ++i;
            if (i < n && (s[i] == '"' || s[i] == '\'')) {
                char quote = s[i++];
                // A quoted value runs to the matching quote, so "a>b" in quotes stays in the
                // value. A missing closing quote takes the rest of the text.
                size_t end = s.find(quote, i);
                if (end == std::string::npos) end = n;
                value = s.substr(i, end - i);
                i = end < n ? end + 1 : n;
            } else {
                while (i < n && !isBlank(s[i]) && s[i] != '>') value += s[i++];
            }
        }
        if (!name.empty()) tag.attributes.emplace(name, value);
        // Without this step a character such as '=' with no name before it would never be
        // consumed, and the loop would not advance.
        if (name.empty() && i < n && s[i] != '>') ++i;  // a stray character: step over it
    }
    if (i < n) ++i;  // the '>'
    return tag;
}

// Position after the closing tag "</name ...>", or the end of the text.
size_t skipPast(const std::string& s, size_t from, const std::string& name) {
    // Matching is case insensitive on the text, because name is already lower case. An unclosed
    // element swallows the rest of the document.
    std::string closing = "</" + name;
    for (size_t i = from; i < s.size(); ++i) {
        if (s[i] != '<' || i + closing.size() > s.size()) continue;
        if (lower(s.substr(i, closing.size())) != closing) continue;
        size_t end = s.find('>', i);
        return end == std::string::npos ? s.size() : end + 1;
    }
    return s.size();
}

std::string decodeEntities(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] != '&') {
            out += s[i++];
            continue;
        }
        size_t semi = s.find(';', i);
        // Entity names of ten or more characters, or an '&' with no ';' later, are copied as plain
        // text.
        if (semi == std::string::npos || semi - i > 10) {
            out += s[i++];
            continue;
        }
        std::string name = s.substr(i + 1, semi - i - 1);
        std::string with;
        if (name == "nbsp") with = " ";
        else if (name == "lt") with = "<";
        else if (name == "gt") with = ">";
        else if (name == "amp") with = "&";
        else if (name == "quot") with = "\"";
        else if (name == "apos" || name == "#39") with = "'";
        else if (name.size() > 1 && name[0] == '#') {
            // Example: "&#x41;" gives code 65 and "A". Code 0x1F600 is above 0xFFFF, so it becomes
            // the pair 0xD83D, 0xDE00 (0x1F600 - 0x10000 = 0xF600; 0xF600 >> 10 = 0x3D; 0xF600 &
            // 0x3FF = 0x200).
            long code = name[1] == 'x' || name[1] == 'X' ? std::strtol(name.c_str() + 2, nullptr, 16) : std::strtol(name.c_str() + 1, nullptr, 10);
            if (code > 0 && code < 0x110000) with = text::fromUtf16(code < 0x10000 ? std::u16string(1, (char16_t)code)
                                                                                  : std::u16string{(char16_t)(0xD800 + ((code - 0x10000) >> 10)),
                                                                                                   (char16_t)(0xDC00 + ((code - 0x10000) & 0x3FF))});
        }
        // An unknown name, or a code of 0 or beyond 0x10FFFF, leaves the '&' as text; the rest of
        // the name follows as ordinary characters.
        if (with.empty()) {
            out += s[i++];
            continue;
        }
        out += with;
        i = semi + 1;
    }
    return out;
}

// A length written as "350", "350px" or "350.5"; percentages and other units are not lengths here.
bool readLength(const std::string& text, double& out) {
    std::string t = text::trim(text);
    // Values such as "auto" or "-5" fail the first-character test, and "50%" fails the next one,
    // so such sizes stay unset.
    if (t.empty() || !(std::isdigit((unsigned char)t[0]) || t[0] == '.')) return false;
    if (t.find('%') != std::string::npos) return false;
    out = leadingDouble(t);
    return std::isfinite(out) && out >= 0;
}

// "width" and "height" of a style attribute ("width:300px; height: 200px").
void readStyleSize(const std::string& style, WebDocument::Picture& p) {
    // Style sizes are read after the width and height attributes, so a style's width or height
    // overrides the attribute.
    for (const auto& declaration : text::split(style, ";")) {
        size_t colon = declaration.find(':');
        if (colon == std::string::npos) continue;
        std::string key = lower(text::trim(declaration.substr(0, colon)));
        std::string value = declaration.substr(colon + 1);
        double v = 0;
        if (key == "width" && readLength(value, v)) {
            p.width = v;
            p.hasWidth = true;
        } else if (key == "height" && readLength(value, v)) {
            p.height = v;
            p.hasHeight = true;
        }
    }
}

// margin is the vertical gap asked for above and below the element. A fontSize of 0 leaves the
// enclosing size in force.
struct BlockLook {
    double margin;
    double fontSize;  // 0: inherits
};

// Block-level elements and their vertical margins (the platform's default style sheet).
const BlockLook* blockLook(const std::string& name) {
    // Only the headings change the font size. Any tag not listed here is inline and adds no
    // margin.
    static const std::map<std::string, BlockLook> looks = {
        {"p", {16, 0}},          {"ul", {16, 0}},         {"ol", {16, 0}},          {"blockquote", {16, 0}},
        {"dl", {16, 0}},         {"h1", {21.44, 32}},     {"h2", {19.92, 24}},      {"h3", {18.72, 18.72}},
        {"h4", {21.28, 16}},     {"h5", {22.18, 13.28}},  {"h6", {24.97, 10.72}},   {"div", {0, 0}},
        {"li", {0, 0}},          {"table", {0, 0}},       {"tr", {0, 0}},           {"section", {0, 0}},
        {"article", {0, 0}},     {"header", {0, 0}},      {"footer", {0, 0}},       {"center", {0, 0}},
        {"pre", {0, 0}},         {"hr", {8, 0}},          {"dt", {0, 0}},           {"dd", {0, 0}},
        {"form", {0, 0}},        {"nav", {0, 0}},         {"aside", {0, 0}},        {"figure", {16, 0}},
        {"body", {0, 0}},        {"html", {0, 0}},
    };
    auto it = looks.find(name);
    return it == looks.end() ? nullptr : &it->second;
}

std::string unescapeScriptString(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        // \n and \t become their characters. Any other escaped character stands for itself, so \"
        // gives a quote.
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}
}  // namespace

WebDocument::WebDocument(const std::string& html) {
    std::vector<double> fontStack;
    bool bold = false;
    const size_t n = html.size();
    size_t i = 0;
    std::string run;
    // A run's entities are decoded only at flush time, and the run takes the innermost heading
    // size and the bold state current then.
    auto flushRun = [&] {
        if (run.empty()) return;
        Item item{Item::Kind::Text};
        item.text = decodeEntities(run);
        item.fontSize = fontStack.empty() ? kBodyFont : fontStack.back();
        item.bold = bold;
        items_.push_back(std::move(item));
        run.clear();
    };
    // Opening and closing block tags both add a margin item. contentHeight later keeps only the
    // largest of adjacent margins.
    auto block = [&](double margin) {
        flushRun();
        Item item{Item::Kind::Block};
        item.margin = margin;
        items_.push_back(item);
    };
    while (i < n) {
        if (html[i] != '<') {
            run += html[i++];
            continue;
        }
        // A comment with no end hides the rest of the document.
        if (html.compare(i, 4, "<!--") == 0) {
            size_t end = html.find("-->", i + 4);
            i = end == std::string::npos ? n : end + 3;
            continue;
        }
        if (i + 1 < n && (html[i + 1] == '!' || html[i + 1] == '?')) {  // doctype, processing instruction
            size_t end = html.find('>', i);
            i = end == std::string::npos ? n : end + 1;
            continue;
        }
        // A '<' not followed by a letter or '/' (as in "a < b") stays text.
        if (i + 1 >= n || !(std::isalpha((unsigned char)html[i + 1]) || html[i + 1] == '/')) {
            run += html[i++];  // a lone "<" is text
            continue;
        }
        Tag tag = readTag(html, i);
        const std::string& name = tag.name;
        if (!tag.closing && (name == "script" || name == "style" || name == "title" || name == "noscript" || name == "template" ||
                             name == "textarea")) {
            // Never run, never shown (a textarea's text would show; it is not laid out here).
            i = skipPast(html, i, name);
            continue;
        }
        // An iframe is counted in frames_. Its inner text is skipped, and it adds only a
        // zero-margin block.
        if (!tag.closing && name == "iframe") {
            ++frames_;
            i = skipPast(html, i, name);
            block(0);
            continue;
        }
        if (name == "br" && !tag.closing) {
            flushRun();
            items_.push_back(Item{Item::Kind::Break});
            continue;
        }
        if (name == "img" && !tag.closing) {
            Picture p;
            p.src = tag.attributes["src"];
            double v = 0;
            if (readLength(tag.attributes["width"], v)) {
                p.width = v;
                p.hasWidth = true;
            }
            if (readLength(tag.attributes["height"], v)) {
                p.height = v;
                p.hasHeight = true;
            }
            readStyleSize(tag.attributes["style"], p);
            flushRun();
            Item item{Item::Kind::Picture};
            item.picture = pictures_.size();
            pictures_.push_back(p);
            items_.push_back(item);
            continue;
        }
        // Bold is a single flag: any opening b or strong sets it, and any closing one clears it.
        if (name == "b" || name == "strong") {
            flushRun();
            bold = !tag.closing;
            continue;
        }
        if (const BlockLook* look = blockLook(name)) {
            block(look->margin);
            // Only looks with their own size push or pop, so a heading's close restores the size
            // that was in force before it.
            if (look->fontSize > 0) {
                if (!tag.closing) fontStack.push_back(look->fontSize);
                else if (!fontStack.empty()) fontStack.pop_back();
            }
            continue;
        }
        // Other inline tags (span, a, font, em, ...) only carry their text.
    }
    flushRun();
}

double WebDocument::contentHeight(double viewWidth) const {
    // Example: textSizeAdjust_ "150%" scales text by 1.5. A value not ending in '%', or one not
    // above 0, leaves 1. Margins and picture heights are never scaled.
    double scale = 1;
    if (!textSizeAdjust_.empty() && textSizeAdjust_.back() == '%') {
        double percent = leadingDouble(textSizeAdjust_);
        if (percent > 0 && std::isfinite(percent)) scale = percent / 100;
    }
    // Example: a view width of 320 leaves 304 for text, which is what lines wrap to.
    const double textWidth = std::max(0.0, viewWidth - 2 * kBodyMargin);
    double y = kBodyMargin;
    // Margins collapse. A margin waits in pending, which keeps the larger of adjacent ones, and is
    // added only once content follows it or the document ends.
    double pending = 0;  // the margin waiting above the next content
    std::string line;
    double lineFont = kBodyFont;
    bool lineBold = false;

    // A line is measured as one wrapped paragraph in the font of its first character. A line with
    // only blanks adds nothing.
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) {
            y += pending;
            pending = 0;
            y += TextMetrics::size(line, Font{lineFont * scale, lineBold}, textWidth).height;
        }
        line.clear();
    };
    for (const auto& item : items_) {
        switch (item.kind) {
            case Item::Kind::Text:
                for (char c : item.text) {
                    if (isBlank(c)) {
                        // Runs of whitespace collapse into one space, and blanks at the start of a
                        // line are dropped.
                        if (!line.empty() && line.back() != ' ') line += ' ';
                        continue;
                    }
                    if (line.empty()) {
                        lineFont = item.fontSize;
                        lineBold = item.bold;
                    }
                    line += c;
                }
                break;
            case Item::Kind::Break:
                // A break after text ends the line. A break on an empty line adds one body-font
                // line of height.
                if (!line.empty() && line != " ") {
                    flush();
                } else {
                    line.clear();
                    y += pending;
                    pending = 0;
                    y += Font{kBodyFont * scale}.lineHeight();
                }
                break;
            case Item::Kind::Block:
                flush();
                pending = std::max(pending, item.margin);
                break;
            case Item::Kind::Picture: {
                flush();
                y += pending;
                pending = 0;
                const Picture& p = pictures_[item.picture];
                // A picture with no stated height adds no height. Its width never changes this
                // height.
                if (p.hasHeight) y += p.height;
                break;
            }
        }
    }
    flush();
    // Example: "<p>Hi</p>" gives 8 + 16 + h + 16 + 8, where h is the height of "Hi". An empty
    // document gives 16.
    return y + pending + kBodyMargin;
}

// The height is rounded to a whole number, as a page reports its scroll height.
long WebDocument::scrollHeight(double viewWidth) const { return std::lround(contentHeight(viewWidth)); }

std::string WebDocument::evaluate(const std::string& script, double viewWidth) {
    static const std::regex textSizeAdjust(
        R"(^\s*document\.getElementsByTagName\(\s*['"]body['"]\s*\)\s*\[\s*0\s*\]\s*\.style\.webkitTextSizeAdjust\s*=\s*['"]([^'"]*)['"]\s*;?\s*$)");
    static const std::regex scrollHeightRead(R"(^\s*document\.body\.scrollHeight\s*;?\s*$)");
    static const std::regex call(R"(^\s*([A-Za-z_$][\w$]*)\s*\(\s*\)\s*;?\s*$)");
    static const std::regex makesScript(R"(document\.createElement\(\s*['"]script['"]\s*\))");
    static const std::regex appends(R"(getElementsByTagName\(\s*['"]head['"]\s*\)\s*\[\s*0\s*\]\s*\.appendChild\()");
    static const std::regex scriptText(R"re(\.text\s*=\s*(?:"((?:[^"\\]|\\.)*)"|'((?:[^'\\]|\\.)*)'))re");
    static const std::regex functionName(R"(function\s+([A-Za-z_$][\w$]*)\s*\()");

    std::smatch m;
    // Setting webkitTextSizeAdjust on the body stores the value and answers it; the next height
    // reads use it.
    if (std::regex_match(script, m, textSizeAdjust)) {
        textSizeAdjust_ = m[1].str();
        return textSizeAdjust_;
    }
    // Reading the scroll height answers the number as text, for the given view width.
    if (std::regex_match(script, scrollHeightRead)) return std::to_string(scrollHeight(viewWidth));
    // A bare call with no arguments, such as "resize();", answers "" whether or not the name is
    // defined.
    if (std::regex_match(script, m, call)) {
        callFunction(m[1].str());
        return "";
    }
    // An injected script counts only when the text makes a script element, appends it to the head
    // and assigns a string to .text. Only the first such string is read.
    if (std::regex_search(script, makesScript) && std::regex_search(script, appends) && std::regex_search(script, m, scriptText)) {
        std::string source = unescapeScriptString(m[1].matched ? m[1].str() : m[2].str());
        // Each function the source declares maps to the whole source, and a later definition
        // replaces an earlier one of the same name.
        for (std::sregex_iterator it(source.begin(), source.end(), functionName), end; it != end; ++it)
            functions_[(*it)[1].str()] = source;
        return "";
    }
    return "";
}

void WebDocument::callFunction(const std::string& name) {
    auto it = functions_.find(name);
    if (it == functions_.end()) return;  // not defined: the platform reports nothing
    static const std::regex maxWidth(R"(maxwidth\s*=\s*([0-9]+(?:\.[0-9]*)?))");
    static const std::regex setsWidth(R"(\.width\s*=\s*maxwidth)");
    const std::string& source = it->second;
    std::smatch m;
    // Only a function whose source mentions document.images, assigns a number to maxwidth and sets
    // some .width to maxwidth has an effect. Anything else is ignored.
    if (source.find("document.images") == std::string::npos || !std::regex_search(source, m, maxWidth) ||
        !std::regex_search(source, setsWidth))
        return;
    double cap = std::strtod(m[1].str().c_str(), nullptr);
    for (auto& p : pictures_) {
        if (!p.hasWidth || p.width <= cap) continue;
        // Example: an 800 by 600 picture with a cap of 300 becomes 300 by 225. A picture without a
        // stated width keeps its size, and one without a stated height gets only the new width.
        if (p.hasHeight && p.width > 0) p.height = p.height * cap / p.width;
        p.width = cap;
    }
}
