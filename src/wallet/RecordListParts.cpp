/*
 * Builds the shared grey section header, with two captions in equal halves of the screen's width,
 * and applies the bar look of a pushed list. Both only set views and properties: the caller places
 * the header and owns the bar.
 */
#include "wallet/RecordListParts.h"

#include "ui/AdaptiveClass.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace RecordListParts {

std::shared_ptr<View> sectionHeader(const std::string& left, const std::string& right) {
    const double width = Screen::width();
    auto header = make<View>(Rect(0, 0, width, AdaptiveClass::cellHeight(50)));
    header->setBackgroundColor(Color::rgb(245, 245, 245));
    // Two equal halves inside 10-point margins: with a width of 375, each caption is 177.5 wide,
    // the left spans 10 to 187.5 and the right 187.5 to 365.
    const double labelWidth = (width - 20) / 2;
    const double y = AdaptiveClass::cellHeight(30) / 2;
    const double height = AdaptiveClass::cellHeight(20);
    auto leftLabel = make<Label>(Rect(10, y, labelWidth, height));
    leftLabel->setText(left);
    auto rightLabel = make<Label>(Rect(10 + labelWidth, y, labelWidth, height));
    rightLabel->setText(right);
    rightLabel->setTextAlignment(TextAlignment::Right);
    for (auto& label : {leftLabel, rightLabel}) {
        label->setTextColor(Color::rgb(102, 102, 102));
        label->setFont(AdaptiveClass::syFontSize(16));
        header->addSubview(label);
    }
    return header;
}

void applyPushedBarLook(NavigationBar& bar) {
    bar.backgroundImage = Image::named("Top_Article.png");
    bar.titleFont = Font::boldSystem(17);
    bar.titleColor = Color::white();
}

}  // namespace RecordListParts
