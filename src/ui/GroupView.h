#pragma once
// The input row of the account and form pages: a background picture filling the
// row, holding a text field and, in the label variant, a label on its left.
// Lengths follow AdaptiveClass: the field is cellHeight(48) high with the font
// syFontSize(16).
//
// The two icon variants take an icon that the row does not show (the field
// starts at x 8 all the same); their field's width still leaves the room the
// icon would have taken, which the pages' layouts count on.
#include <memory>
#include <string>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TextField.h"
#include "uikit/View.h"

class GroupView : public View {
public:
    using View::View;

    // Icon by name: field (8, 0, width - 26, cellHeight(48)).
    static std::shared_ptr<GroupView> initWithFrame(Rect frame, const std::string& backgroundImageName,
                                                    const std::string& leftImageName, const std::string& placeholderName);
    // Icon as an image: field (8, 0, width - 31, cellHeight(48)).
    static std::shared_ptr<GroupView> initWithFrame(Rect frame, const std::string& backgroundImageName, ImagePtr leftImage,
                                                    const std::string& placeholderName);
    // Left label of the given width at (8, cellHeight(14)); the field starts 8 after it
    // and ends 8 before the row's right edge.
    static std::shared_ptr<GroupView> initWithFrame(Rect frame, const std::string& backgroundImageName,
                                                    const std::string& leftLabel, const std::string& placeholderName,
                                                    double wight);

    std::shared_ptr<TextField> textField;
    std::shared_ptr<Label> NameLabel;  // label variant only

    // The picture behind the row; the label and the field are inside it.
    std::shared_ptr<ImageView> backgroundImageView() const { return background_; }

private:
    void build(const std::string& backgroundImageName);
    void addField(double x, double width, const std::string& placeholderName);
    std::shared_ptr<ImageView> background_;
};
using GroupViewPtr = std::shared_ptr<GroupView>;
