/*
 * Builds an input row: a background image view fills the row's bounds and holds a text field. In
 * the label variant, a name label sits to the field's left. All three factories share build and
 * addField and differ only in the field's x and width.
 */
#include "ui/GroupView.h"

#include "ui/AdaptiveClass.h"
#include "ui/TTCategory.h"

void GroupView::build(const std::string& backgroundImageName) {
    background_ = make<ImageView>(bounds());
    background_->setImage(Image::named(backgroundImageName));
    // The field inside must take touches.
    background_->setUserInteractionEnabled(true);
    addSubview(background_);
}

void GroupView::addField(double x, double fieldWidth, const std::string& placeholderName) {
    textField = make<TextField>(Rect(x, 0, fieldWidth, AdaptiveClass::cellHeight(48)));
    textField->setFont(AdaptiveClass::syFontSize(16));
    textField->setPlaceholder(placeholderName);
    // The field goes into the image view, not the row itself.
    background_->addSubview(textField);
}

std::shared_ptr<GroupView> GroupView::initWithFrame(Rect frame, const std::string& backgroundImageName,
                                                    const std::string& leftImageName, const std::string& placeholderName) {
    auto row = make<GroupView>(frame);
    row->build(backgroundImageName);
    // The icon name is not used. A width of the row's width minus 26 leaves 8 on the left and 18
    // on the right, so a 300-wide row gets a 274-wide field.
    row->addField(8, frame.width() - 26, placeholderName);
    return row;
}

std::shared_ptr<GroupView> GroupView::initWithFrame(Rect frame, const std::string& backgroundImageName, ImagePtr leftImage,
                                                    const std::string& placeholderName) {
    auto row = make<GroupView>(frame);
    row->build(backgroundImageName);
    // The image is likewise unused; subtracting 31 leaves 23 on the right.
    row->addField(8, frame.width() - 31, placeholderName);
    return row;
}

std::shared_ptr<GroupView> GroupView::initWithFrame(Rect frame, const std::string& backgroundImageName,
                                                    const std::string& leftLabel, const std::string& placeholderName,
                                                    double wight) {
    auto row = make<GroupView>(frame);
    row->build(backgroundImageName);
    row->NameLabel = make<Label>(Rect(8, AdaptiveClass::cellHeight(14), wight, AdaptiveClass::cellHeight(20)));
    row->NameLabel->setText(leftLabel);
    row->NameLabel->setFont(AdaptiveClass::syFontSize(16));
    row->background_->addSubview(row->NameLabel);
    // The field starts 8 after the label's right edge and ends 8 before the row's. With labelRight
    // at 88 in a 300-wide row, the field starts at 96 and is 300 - 88 - 16 = 196 wide.
    double labelRight = right(*row->NameLabel);
    row->addField(labelRight + 8, frame.width() - labelRight - 16, placeholderName);
    return row;
}
