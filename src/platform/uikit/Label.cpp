#include "Label.h"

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
    double maxW = lines_ == 1 ? 0 : (size.width > 0 ? size.width : frame().width());
    double spacing = attributed_ ? attributed_->lineSpacing : 0;
    return TextMetrics::size(text_, font_, maxW, lines_, spacing);
}

std::string Label::stateText() const {
    std::string s = "\"" + text_ + "\"";
    s += " font=" + font_.describe() + " color=" + color_.describe();
    if (alignment_ == TextAlignment::Center) s += " center";
    else if (alignment_ == TextAlignment::Right) s += " right";
    if (lines_ != 1) s += " lines=" + std::to_string(lines_);
    return s;
}
