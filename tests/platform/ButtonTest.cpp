/*
 * Checks that a button's title label and image view follow its enabled and selected state. When a
 * state has no title, colour or image of its own, the normal state's value is used. It also checks
 * that an attributed title overrides a plain one while the label keeps its font, and the default
 * title colours of system buttons and buttons made with no type.
 */
#include "uikit/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the button's own label and image view show in each state: the state's
// value, else the normal state's; an attributed title wins over a plain one.
TEST(Button, TheTitleLabelAndImageFollowTheStateWithTheNormalOneAsFallback) {
    auto normalImage = Image::drawn("normal", Size{10, 10});
    auto selectedImage = Image::drawn("selected", Size{10, 10});
    auto button = make<Button>(ButtonType::Custom);
    button->setTitle("立即投资");
    button->setTitle(std::string("已选"), ControlState::Selected);
    button->setTitleColor(Color::rgb(1, 2, 3));
    button->setTitleColor(Color::rgb(9, 9, 9), ControlState::Disabled);
    button->setImage(normalImage);
    button->setImage(selectedImage, ControlState::Selected);

    struct Case {
        const char* label;
        bool enabled, selected;
        std::string title;
        Color color;
        ImagePtr image;
    };
    // The cases run in order on the same button, so the last one checks that clearing the
    // selection and re-enabling brings back the normal values.
    const std::vector<Case> cases = {
        {"normal", true, false, "立即投资", Color::rgb(1, 2, 3), normalImage},
        {"selected: its own title and image, the normal colour", true, true, "已选", Color::rgb(1, 2, 3), selectedImage},
        {"disabled: its own colour, the normal title and image", false, false, "立即投资", Color::rgb(9, 9, 9), normalImage},
        {"back to normal", true, false, "立即投资", Color::rgb(1, 2, 3), normalImage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        button->setEnabled(c.enabled);
        button->setSelected(c.selected);
        EXPECT_EQ(button->titleLabel()->text(), c.title);
        EXPECT_EQ(button->currentTitle(), c.title);
        EXPECT_EQ(button->titleLabel()->textColor(), c.color);
        EXPECT_EQ(button->currentTitleColor(), c.color);
        EXPECT_EQ(button->imageView()->image(), c.image);
    }

    AttributedString styled;
    styled.text = "带格式";
    styled.font = Font::boldSystem(30);
    // The attributed title is set before the plain one, yet the attributed text still wins.
    button->setAttributedTitle(styled);
    button->setTitle("不显示");
    EXPECT_EQ(button->titleLabel()->text(), "带格式");
    EXPECT_EQ(button->titleLabel()->font(), Font::system(18));  // the button keeps its label's font

    auto system = make<Button>(ButtonType::System);
    system->setTitle("确定");
    // A system button's title takes its tint colour, while a button made with no type shows white.
    EXPECT_EQ(system->titleLabel()->textColor(), system->tintColor());
    EXPECT_EQ(make<Button>()->titleLabel()->textColor(), Color::white());
}

}  // namespace
