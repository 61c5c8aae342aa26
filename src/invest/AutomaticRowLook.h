#pragma once
// The look the older automatic-bidding rows share: grey rows of stacked input
// panels (pictures "input_top.png", "input_middle.png", "input_bottom.png"),
// texts in the system font of 15, the accent RGB(253,124,26) and entered values
// in RGB(132,132,132). Panels that hold controls take touches.
#include <memory>
#include <string>

#include "ui/PageLook.h"
#include "uikit/Controls.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TextField.h"

namespace AutomaticRowLook {
inline Color rowBackground() { return Color::rgb(238, 238, 238); }
inline Color accent() { return PageLook::olderAccent(); }
inline Color entered() { return Color::rgb(132, 132, 132); }

inline std::shared_ptr<ImageView> panel(Rect frame, const std::string& picture) {
    auto view = make<ImageView>(frame);
    view->setImage(Image::named(picture));
    view->setUserInteractionEnabled(true);
    return view;
}

inline std::shared_ptr<Label> label(Rect frame, const std::string& text = "") {
    auto label = make<Label>(frame);
    label->setFont(Font::system(15));
    label->setText(text);
    return label;
}

inline std::shared_ptr<TextField> field(Rect frame, TextAlignment alignment) {
    auto field = make<TextField>(frame);
    field->setFont(Font::system(15));
    field->setTextColor(entered());
    field->textAlignment = alignment;
    return field;
}

inline std::shared_ptr<Switch> accentSwitch(Rect frame) {
    auto s = make<Switch>(frame);
    s->onTintColor = accent();
    return s;
}
}  // namespace AutomaticRowLook
