#pragma once
// Frame accessors and view-tree walks usable on every view, as free functions.
//
// Each operation takes the view by reference, or by shared pointer of any view
// class; through a null pointer the readers answer 0 (or nothing) and the
// setters do nothing, as a message to no view would. Lengths are points.
//
//   left/top/right/bottom, width/height, centerX/centerY, origin/size and
//   their setters read and move the frame; a setter keeps what it does not name
//   (setRight keeps the width, setCenterX keeps the centre's y, ...).
//   screenX/Y add up left (top) of the view and of every ancestor; screenViewX/Y
//   also take off the content offset of every scroll view on that chain, the view
//   itself included.
//   viewController(view) starts at the view's superview: a page's own root view
//   answers the controller holding the page (its navigation controller, say), a
//   direct subview of the root view answers the page.
#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "uikit/Geometry.h"
#include "uikit/Graphics.h"
#include "uikit/Label.h"
#include "uikit/View.h"
#include "uikit/ViewController.h"

double left(const View& v);
void setLeft(View& v, double x);
double top(const View& v);
void setTop(View& v, double y);
double right(const View& v);
void setRight(View& v, double right);
double bottom(const View& v);
void setBottom(View& v, double bottom);
double width(const View& v);
void setWidth(View& v, double width);
double height(const View& v);
void setHeight(View& v, double height);
double centerX(const View& v);
void setCenterX(View& v, double x);
double centerY(const View& v);
void setCenterY(View& v, double y);
Point origin(const View& v);
void setOrigin(View& v, Point origin);
Size size(const View& v);
void setSize(View& v, Size size);
bool visible(const View& v);
void setVisible(View& v, bool visible);

double screenX(const View& v);
double screenY(const View& v);
double screenViewX(const View& v);
double screenViewY(const View& v);
Rect screenFrame(const View& v);
// Left and top of the view and its ancestors added up, stopping below `other`
// (not added) or at the top of the tree; (0, 0) when `other` is the view itself.
Point offsetFromView(const View& v, const View* other);

void removeAllSubviews(View& v);
// The controller whose view is the nearest proper ancestor of the view; null when none.
std::shared_ptr<ViewController> viewController(const View& v);
void addSubviews(View& v, const std::vector<std::shared_ptr<View>>& views);

// A label with clear background, black system font of that size, the alignment
// and text, wrapping by words.
std::shared_ptr<Label> labelWithFrame(Rect frame, double fontSize, TextAlignment alignment, const std::string& text);

// The view when it is a T, else the first T of a depth-first search through its
// subviews in order; null when none.
template <typename T>
std::shared_ptr<T> descendantOrSelfWithClass(const std::shared_ptr<View>& v) {
    if (!v) return nullptr;
    if (auto match = std::dynamic_pointer_cast<T>(v)) return match;
    for (auto& child : v->subviews())
        if (auto found = descendantOrSelfWithClass<T>(child)) return found;
    return nullptr;
}

// The view when it is a T, else its nearest ancestor that is; null at the top.
template <typename T>
std::shared_ptr<T> ancestorOrSelfWithClass(const std::shared_ptr<View>& v) {
    for (auto p = v; p; p = p->superview())
        if (auto match = std::dynamic_pointer_cast<T>(p)) return match;
    return nullptr;
}

// The same operations through a pointer of any view class; null-safe.
template <typename T>
concept ViewClass = std::derived_from<T, View>;

template <ViewClass T> double left(const std::shared_ptr<T>& v) { return v ? left(*v) : 0; }
template <ViewClass T> void setLeft(const std::shared_ptr<T>& v, double x) { if (v) setLeft(*v, x); }
template <ViewClass T> double top(const std::shared_ptr<T>& v) { return v ? top(*v) : 0; }
template <ViewClass T> void setTop(const std::shared_ptr<T>& v, double y) { if (v) setTop(*v, y); }
template <ViewClass T> double right(const std::shared_ptr<T>& v) { return v ? right(*v) : 0; }
template <ViewClass T> void setRight(const std::shared_ptr<T>& v, double r) { if (v) setRight(*v, r); }
template <ViewClass T> double bottom(const std::shared_ptr<T>& v) { return v ? bottom(*v) : 0; }
template <ViewClass T> void setBottom(const std::shared_ptr<T>& v, double b) { if (v) setBottom(*v, b); }
template <ViewClass T> double width(const std::shared_ptr<T>& v) { return v ? width(*v) : 0; }
template <ViewClass T> void setWidth(const std::shared_ptr<T>& v, double w) { if (v) setWidth(*v, w); }
template <ViewClass T> double height(const std::shared_ptr<T>& v) { return v ? height(*v) : 0; }
template <ViewClass T> void setHeight(const std::shared_ptr<T>& v, double h) { if (v) setHeight(*v, h); }
template <ViewClass T> double centerX(const std::shared_ptr<T>& v) { return v ? centerX(*v) : 0; }
template <ViewClass T> void setCenterX(const std::shared_ptr<T>& v, double x) { if (v) setCenterX(*v, x); }
template <ViewClass T> double centerY(const std::shared_ptr<T>& v) { return v ? centerY(*v) : 0; }
template <ViewClass T> void setCenterY(const std::shared_ptr<T>& v, double y) { if (v) setCenterY(*v, y); }
template <ViewClass T> Point origin(const std::shared_ptr<T>& v) { return v ? origin(*v) : Point{}; }
template <ViewClass T> void setOrigin(const std::shared_ptr<T>& v, Point p) { if (v) setOrigin(*v, p); }
template <ViewClass T> Size size(const std::shared_ptr<T>& v) { return v ? size(*v) : Size{}; }
template <ViewClass T> void setSize(const std::shared_ptr<T>& v, Size s) { if (v) setSize(*v, s); }
template <ViewClass T> bool visible(const std::shared_ptr<T>& v) { return v ? visible(*v) : false; }
template <ViewClass T> void setVisible(const std::shared_ptr<T>& v, bool b) { if (v) setVisible(*v, b); }
template <ViewClass T> double screenX(const std::shared_ptr<T>& v) { return v ? screenX(*v) : 0; }
template <ViewClass T> double screenY(const std::shared_ptr<T>& v) { return v ? screenY(*v) : 0; }
template <ViewClass T> double screenViewX(const std::shared_ptr<T>& v) { return v ? screenViewX(*v) : 0; }
template <ViewClass T> double screenViewY(const std::shared_ptr<T>& v) { return v ? screenViewY(*v) : 0; }
template <ViewClass T> Rect screenFrame(const std::shared_ptr<T>& v) { return v ? screenFrame(*v) : Rect(); }
template <ViewClass T, ViewClass U>
Point offsetFromView(const std::shared_ptr<T>& v, const std::shared_ptr<U>& other) {
    return v ? offsetFromView(*v, other.get()) : Point{};
}
template <ViewClass T> void removeAllSubviews(const std::shared_ptr<T>& v) { if (v) removeAllSubviews(*v); }
template <ViewClass T> std::shared_ptr<ViewController> viewController(const std::shared_ptr<T>& v) {
    return v ? viewController(*v) : nullptr;
}
template <ViewClass T> void addSubviews(const std::shared_ptr<T>& v, const std::vector<std::shared_ptr<View>>& views) {
    if (v) addSubviews(*v, views);
}
