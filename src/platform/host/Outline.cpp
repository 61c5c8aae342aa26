#include "Outline.h"

#include <sstream>
#include <string_view>

#include "components/StatusOverlay.h"
#include "foundation/Text.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/Window.h"

namespace {

// Format characters (general category Cf) and the line and paragraph separators:
// invisible, or moving text about, or breaking a line.
bool invisibleFormat(unsigned cp) {
    static const std::pair<unsigned, unsigned> ranges[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    for (const auto& [low, high] : ranges)
        if (cp >= low && cp <= high) return true;
    return false;
}


void appendHex(std::string& out, unsigned value, int digits) {
    static const char hex[] = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(hex[(value >> shift) & 15]);
}

// One line of the outline: its texts escaped, then the line's end.
void line(std::ostringstream& out, const std::string& text) { out << Outline::escaped(text) << '\n'; }

bool tabBarHidden(const View& v) {
    auto c = v.superview() ? v.superview()->owningController() : nullptr;
    auto tab = std::dynamic_pointer_cast<TabBarController>(c);
    return tab && !tab->tabBarVisible();
}

void print(std::ostringstream& out, const std::shared_ptr<View>& v, int depth) {
    if (!v || v->hidden() || v->alpha() <= 0.01) return;
    if (dynamic_cast<TabBar*>(v.get()) && tabBarHidden(*v)) return;
    std::string pad(depth * 2, ' ');
    if (auto c = v->owningController()) {
        std::string head = pad + "[" + c->className();
        if (!c->title().empty()) head += " \"" + c->title() + "\"";
        line(out, head + "]");
    }
    std::string text = pad + v->className() + " " + v->frame().describe();
    std::string state = v->stateText();
    if (!state.empty()) text += " " + state;
    if (v->tag()) text += " tag=" + std::to_string(v->tag());
    if (!v->userInteractionEnabled()) text += " no-touch";
    line(out, text);
    if (auto bar = std::dynamic_pointer_cast<NavigationBar>(v); bar && bar->item) {
        auto item = bar->item;
        if (item->leftBarButtonItem && item->leftBarButtonItem->customView) {
            out << pad << "  (left item)\n";
            print(out, item->leftBarButtonItem->customView, depth + 2);
        }
        if (item->titleView) {
            out << pad << "  (title view)\n";
            print(out, item->titleView, depth + 2);
        }
        if (item->rightBarButtonItem && item->rightBarButtonItem->customView) {
            out << pad << "  (right item)\n";
            print(out, item->rightBarButtonItem->customView, depth + 2);
        }
    }
    for (auto& s : v->subviews()) print(out, s, depth + 1);
}
}  // namespace

namespace Outline {
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // Runs of plain printable ASCII in one go.
        size_t run = i;
        while (run < text.size()) {
            const auto c = static_cast<unsigned char>(text[run]);
            if (c < 0x20 || c >= 0x7f) break;
            ++run;
        }
        out.append(text.data() + i, run - i);
        i = run;
        if (i >= text.size()) break;
        char32_t cp = 0;
        const size_t len = text::utf8At(text, i, cp);
        if (len == 0) {
            out += "\\x";
            appendHex(out, static_cast<unsigned char>(text[i]), 2);
            ++i;
            continue;
        }
        if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp < 0x20 || cp == 0x7f) {
            out += "\\x";
            appendHex(out, cp, 2);
        } else if ((cp >= 0x80 && cp <= 0x9f) || invisibleFormat(cp)) {
            // The C1 controls (NEL breaks a line too) and the format characters.
            if (cp > 0xFFFF) {
                out += "\\U";
                appendHex(out, cp, 8);
            } else {
                out += "\\u";
                appendHex(out, cp, 4);
            }
        } else {
            out.append(text.data() + i, len);
        }
        i += len;
    }
    return out;
}

std::string ofView(const std::shared_ptr<View>& view) {
    std::ostringstream out;
    print(out, view, 0);
    return out.str();
}

std::string of(const std::shared_ptr<Window>& window) {
    std::ostringstream out;
    if (!window) return "(no window)\n";
    print(out, window, 0);
    if (!window->lastTapNote().empty()) line(out, "(last tap: " + window->lastTapNote() + ")");
    auto& app = Application::shared();
    for (auto& a : app.alerts()) {
        std::string text = "Alert \"" + a->title() + "\" \"" + a->message() + "\"";
        for (auto& b : a->buttonTitles()) text += " [" + b + "]";
        line(out, text);
    }
    for (auto& s : app.sheets()) {
        std::string text = "ActionSheet \"" + s->title() + "\"";
        for (auto& b : s->buttonTitles()) text += " [" + b + "]";
        line(out, text);
    }
    if (StatusOverlay::isVisible())
        line(out, std::string("StatusOverlay ") + StatusOverlay::kindName(StatusOverlay::kind()) + " \"" + StatusOverlay::text() + "\"");
    return out.str();
}
}  // namespace Outline
