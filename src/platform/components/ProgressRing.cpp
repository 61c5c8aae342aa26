/*
 * Keeps a progress ring's numbers and state. update stores total and filled and counts its calls.
 * progress derives the clamped fraction, radius scales the frame's smaller side, and stateText
 * reports all of these. loadIndicator only marks the ring as loaded.
 */
#include "ProgressRing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

ProgressRing::ProgressRing(Rect frame, Style style) : View(frame), style_(style) { setUserInteractionEnabled(false); }

void ProgressRing::loadIndicator() { loaded_ = true; }

void ProgressRing::update(double total, double filled) {
    total_ = total;
    filled_ = filled;
    ++updates_;
}

double ProgressRing::progress() const {
    // The negated test also rejects a NaN total; 3 of 4 gives 0.75, and 5 of 4 clamps to 1.
    if (!(total_ > 0) || std::isnan(filled_)) return 0;
    return std::clamp(filled_ / total_, 0.0, 1.0);
}

double ProgressRing::radius() const {
    Size s = frame().size;
    return std::min(s.width, s.height) * radiusPercent;
}

std::string ProgressRing::stateText() const {
    const char* kind = style_ == Style::Closed ? "closed" : style_ == Style::Filled ? "filled" : "mixed";
    char buf[64];
    // For example, 0.756 prints as 75.6%.
    std::snprintf(buf, sizeof buf, "%.1f%%", progress() * 100);
    return std::string(kind) + " " + buf + " arc=" + arcColor.describe() + " track=" + trackColor.describe() +
           (loaded_ ? "" : " (not loaded)");
}
