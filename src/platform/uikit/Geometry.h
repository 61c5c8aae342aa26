/*
 * Value types for layout. A Rect's min and max normalise a negative size, and intersection and
 * contains treat edges as half-open. Transform is an affine map taking (x, y) to (a·x + c·y + tx,
 * b·x + d·y + ty). Transforms are chained with then, undone with inverted, and applied to points
 * or to a rect's bounding box. IndexPath orders by section, then row.
 */
#pragma once
// Points, sizes and rectangles in points (double), as the phone's geometry.
#include <algorithm>
#include <cmath>
#include <string>

struct Point {
    double x = 0, y = 0;
    // Exact double equality, with no tolerance.
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};
struct Size {
    double width = 0, height = 0;
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};
struct Rect {
    Point origin;
    Size size;
    Rect() = default;
    // Arguments are x, y, width, height, in that order.
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    Rect(Point o, Size s) : origin(o), size(s) {}
    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // Taking min and max of the origin and the far edge lets a negative width still give bounds:
    // Rect(10,0,-4,2) spans x from 6 to 10.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    // midX also works with a negative size: 10 + (-4)/2 = 8.
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    // A zero or negative width or height counts as empty.
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    // Half-open: the left and top edges are inside, the right and bottom edges are not.
    // Rect(0,0,10,10) holds (0,0) but not (10,5).
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool intersects(const Rect& o) const {
        // Strict comparisons mean rects sharing only an edge do not intersect, and an empty rect
        // intersects nothing.
        return !isEmpty() && !o.isEmpty() && minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
    }
    // The part both cover; the empty rect at the origin when they meet in no area
    // (apart, or touching along an edge).
    Rect intersection(const Rect& o) const {
        const double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        const double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        // For example, (0,0,10,10) and (5,5,10,10) give (5,5,5,5). For (0,0,10,10) and (10,0,5,5),
        // x1 equals x0 at 10, so the result is Rect().
        if (x1 <= x0 || y1 <= y0) return Rect();
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    Rect offsetBy(double dx, double dy) const { return Rect(origin.x + dx, origin.y + dy, size.width, size.height); }
    // Shrinks each side by dx or dy: (0,0,10,10).insetBy(2,3) is (2,3,6,4). Negative insets grow
    // the rect, and an inset over half the size leaves a negative, empty size.
    Rect insetBy(double dx, double dy) const { return Rect(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy); }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
    std::string describe() const;
};
inline Rect RectMake(double x, double y, double w, double h) { return Rect(x, y, w, h); }
// All zero, and therefore empty.
inline const Rect RectZero{};

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets& o) const { return top == o.top && left == o.left && bottom == o.bottom && right == o.right; }
};

// An affine transform; pages use scale, translate and identity.
struct Transform {
    // The defaults are the identity.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Transform identity() { return {}; }
    static Transform scale(double sx, double sy) { Transform t; t.a = sx; t.d = sy; return t; }
    static Transform translate(double x, double y) { Transform t; t.tx = x; t.ty = y; return t; }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // Moves only: neither scales nor turns.
    bool isTranslation() const { return a == 1 && b == 0 && c == 0 && d == 1; }
    // Flattened to a line or a point, or holding a number that is not one: what it
    // places shows nowhere and takes no touch.
    bool flattened() const {
        for (double n : {a, b, c, d, tx, ty})
            if (!std::isfinite(n)) return true;
        // The determinant is near zero: scale(0,1) gives 0·1 − 0 = 0, so it counts as flattened.
        return std::fabs(a * d - b * c) < 1e-9;
    }
    // scale(2,3) maps (1,1) to (2,3), and translate(5,0) maps it to (6,1).
    Point apply(Point p) const { return Point{a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The box around `r` moved: the rect itself when this only moves.
    Rect apply(const Rect& r) const {
        // A pure move shifts the origin exactly and keeps the size.
        if (isTranslation()) return Rect(r.origin.x + tx, r.origin.y + ty, r.size.width, r.size.height);
        // Otherwise all four corners are mapped and their bounding box is returned, so a turn
        // enlarges the box. scale(-1,1) of (0,0,10,5) maps x to 0 and −10, giving (-10,0,10,5).
        const Point corners[] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                                 apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
        double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Point& p : corners) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // This one first, then `outer`.
    Transform then(const Transform& outer) const {
        const Transform& o = outer;
        Transform t;
        // The result is outer × this. translate(5,0).then(scale(2,2)) has a = 2 and tx = 10, so
        // (1,0) goes to 12: moved to 6 first, then doubled.
        t.a = o.a * a + o.c * b;
        t.b = o.b * a + o.d * b;
        t.c = o.a * c + o.c * d;
        t.d = o.b * c + o.d * d;
        t.tx = o.a * tx + o.c * ty + o.tx;
        t.ty = o.b * tx + o.d * ty + o.ty;
        return t;
    }
    // The way back, of one not flattened.
    Transform inverted() const {
        const double det = a * d - b * c;
        Transform t;
        // With det zero these divisions give infinities or NaN, so callers must check flattened()
        // first.
        t.a = d / det;
        t.b = -b / det;
        t.c = -c / det;
        t.d = a / det;
        // The inverse translation is minus the inverted linear part applied to (tx, ty).
        // translate(3,4) inverts to translate(-3,-4), and scale(2,2) inverts to a = d = 0.5.
        t.tx = -(t.a * tx + t.c * ty);
        t.ty = -(t.b * tx + t.d * ty);
        return t;
    }
    bool operator==(const Transform& o) const { return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty; }
    // "(a,b,c,d,tx,ty)", its numbers printed as a frame's.
    std::string describe() const;
};

struct IndexPath {
    long section = 0;
    long row = 0;
    // Takes the row first but builds the aggregate with the section first.
    static IndexPath forRow(long row, long section) { return IndexPath{section, row}; }
    long item() const { return row; }
    bool operator==(const IndexPath& o) const { return section == o.section && row == o.row; }
    bool operator!=(const IndexPath& o) const { return !(*this == o); }
    // Orders by section, then row: (section 0, row 9) sorts before (section 1, row 0).
    bool operator<(const IndexPath& o) const { return section != o.section ? section < o.section : row < o.row; }
};
