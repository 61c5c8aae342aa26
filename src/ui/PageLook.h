#pragma once
// The look the pages share: the palette (the live pages' background and orange,
// the older pages' ones, and the orange of the older lists' sums and limits)
// and the filled button of the orange submit buttons. A colour only one page
// uses stays in that page.
#include <memory>
#include <string>

#include "uikit/Button.h"

namespace PageLook {
Color liveBackground();      // RGB(245,245,245)
Color liveAccent();          // RGB(255,127,0)
Color olderBackground();     // RGB(238,238,238)
Color olderAccent();         // RGB(253,124,26)
Color olderFigureAccent();   // RGB(220,120,58)

// A system-type button with a white title on a coloured background (untitled
// when `title` is empty: a page that titles it later).
std::shared_ptr<Button> filledButton(Rect frame, const std::string& title, Color background, Font font,
                                     double cornerRadius);
}  // namespace PageLook
