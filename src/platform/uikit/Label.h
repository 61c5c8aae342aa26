#pragma once
// A line or a block of text in one face and colour (or an attributed text). A
// label that shrinks its text to fit its width draws it in a smaller face than
// its own (`drawnFont`), and the outline says so.
#include <optional>
#include <string>

#include "View.h"

class Label : public View {
public:
    Label();
    explicit Label(Rect frame);

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    void setText(std::string&& t);  // a text made for the label is taken over, not copied
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(const AttributedString& a);
    Font font() const { return font_; }
    void setFont(Font f) { font_ = f; }
    Color textColor() const { return color_; }
    void setTextColor(Color c) { color_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int n) { lines_ = n; }
    LineBreakMode lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(LineBreakMode m) { lineBreak_ = m; }
    bool adjustsFontSizeToFitWidth = false;
    double minimumScaleFactor = 0;
    // The face the text is drawn in: the label's own, made smaller when the label
    // shrinks a single line to fit its width (down to minimumScaleFactor of it, to
    // half when none is set).
    Font drawnFont() const;

    Size sizeThatFits(Size size) const override;
    std::string className() const override { return "Label"; }
    std::string stateText() const override;
    std::string visibleText() const override { return text_; }

private:
    std::string text_;
    std::optional<AttributedString> attributed_;
    Font font_ = Font::system(17);
    Color color_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    int lines_ = 1;
    LineBreakMode lineBreak_ = LineBreakMode::TruncateTail;
};
using LabelPtr = std::shared_ptr<Label>;
