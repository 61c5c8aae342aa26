/*
 * Turns the exact width of the main screen into font sizes and lengths. The font operations
 * subtract a fixed step in float, and the length operations multiply by a factor from
 * lengthFactor. Each call reads the screen width again, so nothing is cached between calls.
 */
#include "ui/AdaptiveClass.h"

#include "uikit/Screen.h"

namespace {
// The factor of the current screen for the scaling operations.
double lengthFactor() {
    double w = Screen::width();
    if (w == 414) return 1;
    if (w == 375) return AdaptiveClass::kFactor375;
    if (w == 320) return AdaptiveClass::kFactor320;
    return 1;
}

// s less the reduction of the current screen, computed in float.
float reduced(float s, float at375, float otherwise) {
    double w = Screen::width();
    if (w == 414) return s;
    if (w == 375) return s - at375;
    // Any width other than 414 and 375 lands here, so a 390-point screen gets the same reduction
    // as a 320-point one.
    return s - otherwise;
}
}  // namespace

Font AdaptiveClass::syFontSize(float s) { return Font::system(reduced(s, 1.0f, 4.0f)); }

Font AdaptiveClass::blodFontSize(float s) { return Font::boldSystem(reduced(s, 1.0f, 3.0f)); }

Font AdaptiveClass::dadaFontSize(float s) { return Font::system(reduced(s, 6.0f, 14.0f)); }

Font AdaptiveClass::ultimateEditionBySize(float s, bool isBlod) {
    // For example, s = 16 on a 375-point screen gives 16 × 0.90625 = 14.5.
    double size = s * lengthFactor();
    return isBlod ? Font::boldSystem(size) : Font::system(size);
}

double AdaptiveClass::cellHeight(float s) { return s * lengthFactor(); }

double AdaptiveClass::cellWidth(float s) { return s * lengthFactor(); }

Rect AdaptiveClass::imageViewSize(Rect rect) {
    double f = lengthFactor();
    return Rect(rect.origin, Size{rect.size.width * f, rect.size.height * f});
}

double AdaptiveClass::getHomeCircleHeight() { return Screen::width() / 2.35; }
