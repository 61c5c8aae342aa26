#include "Screen.h"

namespace {
double g_width = 375, g_height = 667;
}

namespace Screen {
Rect bounds() { return Rect(0, 0, g_width, g_height); }
double width() { return g_width; }
double height() { return g_height; }
void setSize(double w, double h) { g_width = w; g_height = h; }
void setWidth(double w) {
    g_width = w;
    g_height = w <= 320 ? 568 : w <= 375 ? 667 : 736;
}
}  // namespace Screen
