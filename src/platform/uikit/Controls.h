/*
 * Declares the small controls. Their state lives either in private fields or in public plain
 * fields, and stateText reads it back. Only Switch and SegmentedControl send ValueChanged, the
 * first from handleTap and the second from tapSegment. ActivityIndicator derives from View, not
 * Control, so it holds no targets at all.
 */
#pragma once
// The small controls: switch, segmented control, slider, page control and the
// activity indicator.
#include <string>
#include <vector>

#include "Control.h"

class Switch : public Control {
public:
    Switch();
    explicit Switch(Rect frame);
    bool isOn() const { return on_; }
    // Sets the state directly and sends nothing; only a tap sends ValueChanged.
    void setOn(bool on, bool animated = false) { on_ = on; }
    // Left empty until a page assigns a colour.
    std::optional<Color> onTintColor, thumbTintColor;
    bool handleTap() override;  // flips and sends ValueChanged
    std::string className() const override { return "Switch"; }
    std::string stateText() const override;
private:
    bool on_ = false;
};

class SegmentedControl : public Control {
public:
    explicit SegmentedControl(std::vector<std::string> items = {});
    long selectedSegmentIndex() const { return selected_; }
    // Stores the index unchecked and sends nothing. With -1 or an index past the end, stateText
    // brackets no segment.
    void setSelectedSegmentIndex(long i) { selected_ = i; }
    size_t numberOfSegments() const { return items_.size(); }
    // Returns an empty string for an index past the end.
    std::string titleForSegment(size_t i) const { return i < items_.size() ? items_[i] : ""; }
    void setTitle(const std::string& t, size_t i);
    void insertSegment(const std::string& t, size_t i);
    // The selection is reset to -1 along with the items, so no index outlives its segment.
    void removeAllSegments() { items_.clear(); selected_ = -1; }
    const std::vector<std::string>& items() const { return items_; }
    // A user's tap on a segment: selects it and sends ValueChanged when it changed.
    bool tapSegment(size_t i);
    // A plain tap is never handled here; only tapSegment, given a segment index, selects.
    bool handleTap() override { return false; }
    std::string className() const override { return "SegmentedControl"; }
    std::string stateText() const override;
    std::string visibleText() const override;
private:
    std::vector<std::string> items_;
    // -1 means no segment is selected.
    long selected_ = -1;
};

class Slider : public Control {
public:
    Slider();
    explicit Slider(Rect frame);
    // Public bounds that setValue clamps against. Changing them later does not re-clamp the value
    // already stored.
    double minimumValue = 0, maximumValue = 1;
    double value() const { return value_; }
    void setValue(double v, bool animated = false);
    ImagePtr minimumTrackImage, maximumTrackImage, thumbImage;
    std::optional<Color> minimumTrackTintColor, thumbTintColor;
    std::string className() const override { return "Slider"; }
    std::string stateText() const override;
private:
    double value_ = 0;
};

class PageControl : public Control {
public:
    PageControl();
    // Plain fields that stateText reads. Nothing here keeps currentPage below numberOfPages.
    long numberOfPages = 0;
    long currentPage = 0;
    bool hidesForSinglePage = false;
    std::optional<Color> pageIndicatorTintColor, currentPageIndicatorTintColor;
    std::string className() const override { return "PageControl"; }
    std::string stateText() const override;
};

// A View, not a Control, so it takes no targets; its state is only the animating flag.
class ActivityIndicator : public View {
public:
    ActivityIndicator();
    void startAnimating() { animating_ = true; }
    void stopAnimating() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    std::string className() const override { return "ActivityIndicator"; }
    std::string stateText() const override;
private:
    bool animating_ = false;
};
