#pragma once
// The main screen; its size is a setting of the host (320 x 568, 375 x 667 or 414 x 736).
#include "Geometry.h"

namespace Screen {
Rect bounds();
double width();
double height();
void setSize(double width, double height);
void setWidth(double width);  // picks the phone height that goes with the width
}  // namespace Screen
