/*
 * Reads and writes the screen size that the host environment keeps.
 */
#include "Screen.h"

#include "host/Environment.h"

namespace {
Environment::ScreenSize& size() { return Environment::shared().screen(); }
}

namespace Screen {
Rect bounds() { return Rect(0, 0, size().width, size().height); }
double width() { return size().width; }
double height() { return size().height; }
void setSize(double w, double h) { size() = {w, h}; }
// Widths up to 320 get 568, up to 375 get 667, and wider ones get 736.
void setWidth(double w) { size() = {w, w <= 320 ? 568.0 : w <= 375 ? 667.0 : 736.0}; }
}  // namespace Screen
