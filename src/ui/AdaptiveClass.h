#pragma once
// Scales font sizes and lengths by the width of the main screen, so a layout
// drawn for the 414-point phone fits the 375- and 320-point ones. The width is
// compared exactly with 414, 375 and 320; any other width takes the fallback of
// each operation. Font sizes are reduced in single precision (as they always
// were); lengths are scaled by the fixed factors 0.90625 and 0.77174 in double
// precision (not by the width ratios).
#include "uikit/Geometry.h"
#include "uikit/Graphics.h"

class AdaptiveClass {
public:
    // System font of s, s - 1 (375), s - 4 (320 and any other width).
    static Font syFontSize(float s);
    // Bold system font of s, s - 1 (375), s - 3 (320 and any other width).
    static Font blodFontSize(float s);
    // System font of s, s - 6 (375), s - 14 (320 and any other width).
    static Font dadaFontSize(float s);
    // Bold (isBlod) or plain system font of s scaled like cellHeight.
    static Font ultimateEditionBySize(float s, bool isBlod);
    // s, s × 0.90625 (375), s × 0.77174 (320); s on any other width.
    static double cellHeight(float s);
    static double cellWidth(float s);
    // The rectangle with its width and height scaled like cellHeight; origin kept.
    static Rect imageViewSize(Rect rect);
    // Screen width ÷ 2.35, on every width.
    static double getHomeCircleHeight();

    static constexpr double kFactor375 = 0.90625;
    static constexpr double kFactor320 = 0.77174;
};
