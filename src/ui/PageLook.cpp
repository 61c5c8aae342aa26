/*
 * Returns each shared palette colour as a fixed RGB value and builds the filled button, which is
 * white-titled on the caller's background with the caller's font and corner radius.
 */
#include "ui/PageLook.h"

namespace PageLook {
Color liveBackground() { return Color::rgb(245, 245, 245); }
Color liveAccent() { return Color::rgb(255, 127, 0); }
Color olderBackground() { return Color::rgb(238, 238, 238); }
Color olderAccent() { return Color::rgb(253, 124, 26); }
Color olderFigureAccent() { return Color::rgb(220, 120, 58); }

std::shared_ptr<Button> filledButton(Rect frame, const std::string& title, Color background, Font font,
                                     double cornerRadius) {
    auto button = make<Button>(frame, ButtonType::System);
    if (!title.empty()) button->setTitle(title);
    // Both the tint and the title colour are set to white, so neither one draws in another colour.
    button->setTintColor(Color::white());
    button->setTitleColor(Color::white());
    button->setBackgroundColor(background);
    button->titleLabel()->setFont(font);
    button->layer().cornerRadius = cornerRadius;
    return button;
}
}  // namespace PageLook
