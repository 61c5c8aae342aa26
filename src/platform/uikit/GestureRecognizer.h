/*
 * Declares recognizers, their optional delegate whose hooks allow by default, and the swipe
 * directions. A recognizer holds its view and its delegate through weak_ptr, so it keeps neither
 * alive. perform calls shared_from_this, so a recognizer must be owned by a shared_ptr before it
 * is performed.
 */
#pragma once
// Gesture recognizers attached to views. The driver "performs" a gesture on a
// view: the recognizer asks its delegate first, then calls its actions.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class View;
class GestureRecognizer;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // Both hooks default to true, so overriding either one is enough to veto.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool shouldReceiveTouch(GestureRecognizer&) { return true; }
};

// The values are distinct bits.
enum class SwipeDirection { Right = 1, Left = 2, Up = 4, Down = 8 };

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;
    enum class Kind { Tap, Swipe, Pinch, Pan, LongPress, EdgePan };
    // Must end up owned by a shared_ptr: perform calls shared_from_this, which throws
    // std::bad_weak_ptr otherwise.
    explicit GestureRecognizer(Kind kind) : kind_(kind) {}
    virtual ~GestureRecognizer() = default;
    void didMake() {}

    void addTarget(const void* target, const std::string& action, Action fn);
    Kind kind() const { return kind_; }
    // Empty once the view has been destroyed.
    std::shared_ptr<View> view() const { return view_.lock(); }
    void setView(const std::shared_ptr<View>& v) { view_ = v; }
    bool enabled = true;
    bool cancelsTouchesInView = true;
    int numberOfTapsRequired = 1;
    SwipeDirection direction = SwipeDirection::Right;
    void setDelegate(const std::shared_ptr<GestureRecognizerDelegate>& d) { delegate_ = d; }
    // Returns null once the delegate has been destroyed, and perform then acts as if none were
    // set.
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    // Runs the gesture as a user would; answers whether it acted.
    bool perform();
    std::string describe() const;
    std::string actionNames() const;  // the actions' names, blank-separated

private:
    Kind kind_;
    std::weak_ptr<View> view_;
    struct Entry { const void* target; std::string action; Action fn; };
    // Kept in the order added; perform calls the actions in that order.
    std::vector<Entry> entries_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
};

std::shared_ptr<GestureRecognizer> makeTapRecognizer(const void* target, const std::string& action, GestureRecognizer::Action fn);
std::shared_ptr<GestureRecognizer> makeSwipeRecognizer(SwipeDirection dir, const void* target, const std::string& action, GestureRecognizer::Action fn);
