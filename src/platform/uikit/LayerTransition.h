#pragma once
// LayerTransition: a transition animation added to a view's layer, the way a
// page dresses up a change of what the view shows (a new tab moving in from the
// left, say): the change itself happens at once, as every change does here;
// the animation only says how it looks.
//
// Nothing is drawn. LayerAnimations records the transition on the view while it
// runs, for `duration` seconds of the main run loop's clock (virtual in tests),
// and takes it off afterwards, so the outline, the runner and tests can tell
// which animation ran. A transition added under the key of one still running
// replaces it. Views are held weakly: a view that goes takes its animations along.
#include <memory>
#include <string>
#include <vector>

class View;

struct LayerTransition {
    enum class Type { Fade, MoveIn, Push, Reveal };
    enum class Subtype { None, FromLeft, FromRight, FromTop, FromBottom };
    enum class Timing { Default, Linear, EaseIn, EaseOut, EaseInEaseOut };

    double duration = 0.25;  // seconds
    Type type = Type::Fade;
    Subtype subtype = Subtype::None;
    Timing timing = Timing::Default;

    bool operator==(const LayerTransition& o) const {
        return duration == o.duration && type == o.type && subtype == o.subtype && timing == o.timing;
    }
    // "moveIn fromLeft 0.50s easeOut"
    std::string describe() const;
};

namespace LayerAnimations {
// Starts the transition on the view's layer; it ends `duration` seconds later.
void add(const std::shared_ptr<View>& view, const LayerTransition& transition, const std::string& key = "");
// The transitions running on the view now, in the order they were added.
std::vector<LayerTransition> running(const View& view);
// Ends every transition of the view at once.
void removeAll(const View& view);
// Forgets every running transition (the environment's reset).
void reset();
}  // namespace LayerAnimations
