#pragma once
// View is the retained view tree of the platform. Parents own their subviews;
// a subview points back weakly. A view that is the root view of a controller
// answers that controller as its next responder.
//
// Everything is made through make<T>(...): it constructs the object and then calls
// its didMake() hook, where a class may use shared_from_this (constructors call no
// virtuals and cannot).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Geometry.h"
#include "Graphics.h"

class ViewController;
class Window;
class GestureRecognizer;
template <typename Key>
class ManagedViews;

template <typename T, typename... Args>
std::shared_ptr<T> make(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    object->didMake();
    return object;
}

// The layer's look: corner radius, border and clipping.
struct Layer {
    double cornerRadius = 0;
    double borderWidth = 0;
    Color borderColor = Color::black();
    bool masksToBounds = false;
};

// A constraint of an interface file, reduced to the length a page or cell may set.
struct LayoutConstraint {
    std::string name;
    double constant = 0;  // changed through setConstant() only: it counts the changes
    explicit LayoutConstraint(std::string n = "", double c = 0) : name(std::move(n)), constant(c) { ++changes_; }
    void setConstant(double c) {
        constant = c;
        ++changes_;
        if (onChange) onChange();
    }
    // How many constraints were made or changed so far, anywhere: a layout made from
    // constraints is still right while this has not moved (without reading each one).
    static unsigned long long changes() { return changes_; }
    std::function<void()> onChange;
    void didMake() {}

private:
    static inline unsigned long long changes_ = 0;
};
using ConstraintPtr = std::shared_ptr<LayoutConstraint>;

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Left };

class View : public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(Rect frame);
    virtual ~View();
    virtual void didMake() {}

    // Geometry
    Rect frame() const { return frame_; }
    virtual void setFrame(Rect frame);
    Rect bounds() const { return Rect(boundsOrigin_, frame_.size); }
    void setBounds(Rect b);
    Point center() const { return Point{frame_.midX(), frame_.midY()}; }
    void setCenter(Point c);
    Transform transform() const { return transform_; }
    void setTransform(Transform t) { transform_ = t; }
    // Frame of this view in the coordinates of the top of its tree (scroll offsets
    // applied), as laid out: transforms left out (drawnFrameInRoot has them).
    Rect frameInRoot() const;
    // Where this view is drawn in what holds it (its superview's content, or the bar
    // that shows it as an item) with its top left laid out at `origin` there: the map
    // from its own box ((0,0) at its top left, before its bounds' origin moves its
    // content) into the holder's coordinates, its transform applied about its centre
    // as the phone applies it. The renderer draws by it, the driver's finger finds
    // views by it and the outline prints frames by it, so the three cannot disagree
    // about a view a transform moved.
    Transform placement(Point origin) const;
    Transform placement() const { return placement(frame_.origin); }
    // The frame as drawn in the superview's content: the box around the view placed
    // by placement() (its frame itself while it has no transform), as the phone
    // answers a transformed view's frame.
    Rect drawnFrame() const;
    // The same in the coordinates of the top of its tree: the placement and the
    // scroll of every view holding it applied too.
    Rect drawnFrameInRoot() const;

    // Look
    bool hidden() const { return hidden_; }
    virtual void setHidden(bool h) { hidden_ = h; }
    double alpha() const { return alpha_; }
    void setAlpha(double a) { alpha_ = a; }
    std::optional<Color> backgroundColor() const { return background_; }
    void setBackgroundColor(std::optional<Color> c) { background_ = c; }
    Color tintColor() const;
    void setTintColor(std::optional<Color> c) { tint_ = c; }
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }
    bool clipsToBounds() const { return layer_.masksToBounds; }
    void setClipsToBounds(bool c) { layer_.masksToBounds = c; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m) { contentMode_ = m; }
    bool opaque = false;
    bool translatesAutoresizingMaskIntoConstraints = true;
    // The phone's springs and struts: when this view's size changes, each subview
    // whose mask names a flexible margin or size takes its share of the change
    // (1 left margin, 2 width, 4 right margin, 8 top margin, 16 height, 32 bottom
    // margin; the flexible parts share it in proportion to their lengths).
    enum Autoresizing : int {
        FlexibleLeftMargin = 1, FlexibleWidth = 2, FlexibleRightMargin = 4,
        FlexibleTopMargin = 8, FlexibleHeight = 16, FlexibleBottomMargin = 32,
    };
    int autoresizingMask = 0;
    bool autoresizesSubviews = true;

    // Identity and interaction
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    bool userInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool e) { interaction_ = e; }
    std::shared_ptr<View> viewWithTag(int tag);  // self or a descendant, depth first

    // Tree
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, size_t index);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void removeFromSuperview();
    bool isDescendantOf(const View* ancestor) const;
    // The window this view is in, when it is in one.
    std::shared_ptr<Window> window() const;
    // Visible: not hidden, alpha > 0, and every ancestor so.
    bool isVisibleInTree() const;

    // Responder chain
    std::shared_ptr<ViewController> owningController() const { return controller_.lock(); }
    void setOwningController(const std::shared_ptr<ViewController>& c) { controller_ = c; }
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool resignFirstResponder() { return true; }
    virtual bool isFirstResponder() const { return false; }
    // Resigns the first responder among this view and its descendants.
    bool endEditing(bool force);

    // Gestures
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }

    // Layout
    virtual void layoutSubviews() {}
    void setNeedsLayout() { layoutSubviews(); }
    void layoutIfNeeded() { layoutSubviews(); }
    virtual Size sizeThatFits(Size size) const { return frame_.size; }
    void sizeToFit();
    void setNeedsDisplay() {}

    // Interface files: build the views in code and connect outlets; then awake.
    virtual void loadFromNib(const std::string& name) {}
    virtual void awakeFromNib() {}

    // For the outline and the driver: the class name shown, the state text, and
    // the text a person sees on it (title, text, placeholder).
    virtual std::string className() const;
    virtual std::string stateText() const;
    virtual std::string visibleText() const { return ""; }
    // A user's tap at the centre of this view, given to this view alone: its tap
    // recognizers, then its own response; answers whether something reacted.
    virtual bool handleTap();
    // The view's own response to a touch that no recognizer took (a cell selects its
    // row, a carousel opens its picture); false when it has none.
    virtual bool handleTouch() { return false; }
    // Offers a tap to this view's tap recognizers in order; answers the one that
    // recognized it, or null.
    std::shared_ptr<GestureRecognizer> recognizeTap();

    std::shared_ptr<View> self() { return shared_from_this(); }

protected:
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    void notifyMoveToWindow();

private:
    Rect frame_;
    Point boundsOrigin_;
    Transform transform_;
    bool hidden_ = false;
    double alpha_ = 1;
    std::optional<Color> background_;
    std::optional<Color> tint_;
    Layer layer_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    int tag_ = 0;
    bool interaction_ = true;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<View> superview_;
    std::weak_ptr<ViewController> controller_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
    // Where a list placed this view among its own subviews (ManagedViews): the
    // list's number (0: none) and the view's order key there, as bytes.
    template <typename Key>
    friend class ManagedViews;
    struct ListPlace {
        std::uint64_t list = 0;
        alignas(8) unsigned char key[24];
    } place_;
    void detachFromSuperview();
    void resizeSubviews(Size old);
};
using ViewPtr = std::shared_ptr<View>;

// Upcast helper for readability: as<Label>(view) -> shared_ptr<Label> or null.
template <typename T, typename U>
std::shared_ptr<T> as(const std::shared_ptr<U>& p) { return std::dynamic_pointer_cast<T>(p); }

std::string demangledName(const std::type_info& info);
