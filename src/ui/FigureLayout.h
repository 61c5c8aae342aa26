#pragma once
// Figures laid out from their texts: an amount, a rate, a date or a name with a
// number shows whole where the page has the room, in the place the page gives
// it while its text fits there.
#include <algorithm>

#include "uikit/Label.h"

namespace FigureLayout {

// The width the label's text needs on one line.
inline double textWidth(const Label& label) { return label.sizeThatFits(Size{}).width; }

// A caption, an amount and its unit ("元") on one line, each in its frame. An
// amount whose text is wider than its frame starts sooner (not before its
// caption's text ends) and pushes its unit along, up to where the unit ends
// otherwise.
inline void amountRow(Label& caption, Label& amount, Label& unit, const Rect& captionFrame, Rect amountFrame, Rect unitFrame) {
    caption.setFrame(captionFrame);
    const double needed = textWidth(amount);
    if (needed > amountFrame.width()) {
        const double end = unitFrame.maxX(), unitText = textWidth(unit);
        const double x = std::max(captionFrame.minX() + textWidth(caption) + 2, std::min(amountFrame.minX(), end - unitText - needed));
        amountFrame = Rect(x, amountFrame.minY(), needed, amountFrame.height());
        unitFrame = Rect(amountFrame.maxX(), unitFrame.minY(), std::max(end - amountFrame.maxX(), unitText), unitFrame.height());
    }
    amount.setFrame(amountFrame);
    unit.setFrame(unitFrame);
}

// Two texts sharing a line from x to end, `gap` apart, the right one from
// `split` while both fit: the split moves right for a longer left text, left
// for a longer right one; when the two do not fit together the line is shared
// in proportion to their texts and both are drawn smaller to show whole.
inline void shareLine(Label& left, Label& right, double x, double end, double split, double y, double height, double gap = 0) {
    const double l = textWidth(left), r = textWidth(right);
    const bool fit = l + gap + r <= end - x;
    if (x + l + gap > split) split = x + l + gap;
    if (end - r < split) split = end - r;
    if (!fit && l + r > 0) split = x + gap + (end - x - gap) * l / (l + r);
    left.adjustsFontSizeToFitWidth = right.adjustsFontSizeToFitWidth = !fit;
    left.minimumScaleFactor = right.minimumScaleFactor = fit ? 0 : 0.5;
    split = std::clamp(split, x + gap, end);
    left.setFrame(Rect(x, y, split - gap - x, height));
    right.setFrame(Rect(split, y, end - split, height));
}

}  // namespace FigureLayout
