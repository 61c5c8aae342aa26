#pragma once
// The look the project cards share (the home page's featured project and the
// product list's rows): the orange accent RGB(255,127,0), the greys
// RGB(181,181,181), RGB(51,51,51) and RGB(102,102,102), texts in the
// screen-scaled font, labels made empty and placed by their cell's layout.
#include <memory>
#include <string>

#include "ui/AdaptiveClass.h"
#include "ui/PageLook.h"
#include "uikit/Label.h"

namespace ProjectCardLook {
inline const Color kOrange = PageLook::liveAccent();
inline const Color kGrey = Color::rgb(181, 181, 181);
inline const Color kDark = Color::rgb(51, 51, 51);
inline const Color kMiddle = Color::rgb(102, 102, 102);

inline Font font(float size, bool bold = false) { return AdaptiveClass::ultimateEditionBySize(size, bold); }

inline std::shared_ptr<Label> label(const std::string& text = "") {
    auto l = make<Label>(Rect());
    l->setText(text);
    return l;
}
}  // namespace ProjectCardLook
