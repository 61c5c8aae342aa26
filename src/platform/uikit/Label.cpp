/*
 * Keeps a label's text, face and colour, and derives from them its fitted size, its drawn face and
 * its outline line. Setting plain text drops any attributed text; setting attributed text also
 * takes over its text, and its font and colour when these are present.
 */
#include "Label.h"

#include <algorithm>

#include "foundation/Text.h"

Label::Label() = default;
Label::Label(Rect frame) : View(frame) {}

void Label::setText(const std::string& t) {
    text_ = t;
    attributed_.reset();
}

void Label::setText(std::string&& t) {
    text_ = std::move(t);
    attributed_.reset();
}

void Label::setAttributedText(const AttributedString& a) {
    attributed_ = a;
    text_ = a.text;
    if (a.font) font_ = *a.font;
    if (a.color) color_ = *a.color;
}

Size Label::sizeThatFits(Size size) const {
    // A one-line label passes width 0; other labels use the asked width, or the frame's width when
    // that is 0 or less.
    double maxW = lines_ == 1 ? 0 : (size.width > 0 ? size.width : frame().width());
    double spacing = attributed_ ? attributed_->lineSpacing : 0;
    return TextMetrics::size(text_, font_, maxW, lines_, spacing);
}

Font Label::drawnFont() const {
    Font f = font_;
    const double room = frame().width();
    if (!adjustsFontSizeToFitWidth || lines_ != 1 || room <= 0) return f;
    const double needed = TextMetrics::width(text_, font_);
    // With no minimum set, a 17-point text needing 200 points in a room of 100 gets 17 × max(0.5,
    // 0.5) = 8.5. Needing 400, the ratio of 0.25 is raised to 0.5, so it still gets 8.5.
    if (needed > room) f.size *= std::max(minimumScaleFactor > 0 ? minimumScaleFactor : 0.5, room / needed);
    return f;
}

std::string Label::stateText() const {
    std::string s = text::quoted(text_);
    s += " font=" + font_.describe();
    // A text shrunk to fit: the size a reader of the outline sees it at.
    if (const Font drawn = drawnFont(); drawn.size != font_.size) s += " drawn=" + Font::system(drawn.size).describe();
    s += " color=" + color_.describe();
    if (alignment_ == TextAlignment::Center) s += " center";
    else if (alignment_ == TextAlignment::Right) s += " right";
    if (lines_ != 1) s += " lines=" + std::to_string(lines_);
    return s;
}
