/*
 * Button holds one map per kind of per-state value, all keyed by the control state's unsigned
 * value, plus the label and image view it draws with. The setters write into those maps and
 * refresh the subviews for the current state. The overridden setEnabled and setSelected exist so
 * that a state change also refreshes. The label and image view are null until didMake runs.
 */
#pragma once
// A button: title, title colour, image, background image and attributed title per
// state, falling back to the normal state's value as the platform does.
#include <map>
#include <optional>
#include <string>

#include "Control.h"
#include "ImageView.h"
#include "Label.h"

enum class ButtonType { Custom, System };

class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);
    explicit Button(Rect frame, ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> withType(ButtonType type);
    void didMake() override;

    ButtonType buttonType() const { return type_; }
    void setTitle(const std::string& title, ControlState state = ControlState::Normal);
    void setTitle(std::string&& title, ControlState state = ControlState::Normal);
    std::optional<std::string> titleForState(ControlState state) const;
    std::string currentTitle() const;
    void setTitleColor(Color c, ControlState state = ControlState::Normal);
    std::optional<Color> titleColorForState(ControlState state) const;
    Color currentTitleColor() const;
    void setImage(ImagePtr img, ControlState state = ControlState::Normal);
    ImagePtr imageForState(ControlState state) const;
    ImagePtr currentImage() const;
    void setBackgroundImage(ImagePtr img, ControlState state = ControlState::Normal);
    ImagePtr backgroundImageForState(ControlState state) const;
    ImagePtr currentBackgroundImage() const;
    void setAttributedTitle(const AttributedString& a, ControlState state = ControlState::Normal);
    std::optional<AttributedString> attributedTitleForState(ControlState state) const;

    // The label and image view the button draws its title and image with.
    std::shared_ptr<Label> titleLabel() const { return titleLabel_; }
    std::shared_ptr<ImageView> imageView() const { return imageView_; }
    // Plain public fields that no method of Button reads.
    EdgeInsets titleEdgeInsets, imageEdgeInsets, contentEdgeInsets;
    int contentHorizontalAlignment = 0;

    void setEnabled(bool e) override;
    void setSelected(bool s) override;
    Size sizeThatFits(Size size) const override;
    std::string className() const override { return "Button"; }
    std::string stateText() const override;
    std::string visibleText() const override { return currentTitle(); }

private:
    void refresh();
    Color titleColorIn(ControlState state) const;
    // Picks the default font size and the fallback title colour.
    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, ImagePtr> images_;
    std::map<unsigned, ImagePtr> backgrounds_;
    // Consulted before titles_ by currentTitle and refresh.
    std::map<unsigned, AttributedString> attributed_;
    // Made in didMake; refresh checks it first.
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
};
using ButtonPtr = std::shared_ptr<Button>;
