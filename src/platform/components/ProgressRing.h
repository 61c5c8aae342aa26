#pragma once
// ProgressRing: a circular progress indicator. A track circle in one colour and,
// over it, an arc in another that grows clockwise from the top as the filled
// amount approaches the total.
//
// Styles: closed (a thin ring: the arc is a stroke of `arcWidth` points), filled
// (a pie), mixed (ring plus pie). The circle's radius is `radiusPercent` of the
// smaller side of the frame (0.5: the circle fills the frame, the texts a page
// puts in the frame's middle lie inside it).
//
// Promises:
// - Colours, width and radius may be set before or after loadIndicator();
//   loadIndicator() builds the layers once, later calls do nothing.
// - update(total, filled) sets what is drawn: progress() is filled / total kept
//   within 0 and 1 (a total of 0 or less, or a value that is not a number, draws
//   an empty arc). It may be called before the layers are loaded.
// - Nothing is deferred here: a caller that wants the phone's "draw on the next
//   turn" hops to the main run loop itself.
#include <memory>
#include <string>

#include "uikit/Graphics.h"
#include "uikit/View.h"

class ProgressRing : public View {
public:
    enum class Style { Closed, Filled, Mixed };

    ProgressRing(Rect frame, Style style);

    Style style() const { return style_; }
    Color trackColor = Color::lightGray();   // the unfilled circle
    Color arcColor = Color::blue();          // the filled arc
    double arcWidth = 2;                     // stroke width of the closed style
    double radiusPercent = 0.45;             // of the smaller side

    // Builds the drawing layers (once).
    void loadIndicator();
    bool isLoaded() const { return loaded_; }
    // What the ring shows: filled out of total.
    void update(double total, double filled);
    double total() const { return total_; }
    double filled() const { return filled_; }
    // 0 … 1.
    double progress() const;
    // How many times update() ran (tests check deferred updates with it).
    long updateCount() const { return updates_; }
    // Radius of the circle in points.
    double radius() const;

    std::string className() const override { return "ProgressRing"; }
    std::string stateText() const override;

private:
    Style style_;
    bool loaded_ = false;
    double total_ = 0;
    double filled_ = 0;
    long updates_ = 0;
};
using ProgressRingPtr = std::shared_ptr<ProgressRing>;
