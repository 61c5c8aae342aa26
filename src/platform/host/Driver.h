#pragma once
// Drives the app as a person would: finds what is on screen by its visible text
// (label text, button title, placeholder, tab title, segment title), by the name
// of its picture or by class, taps it (through hit-testing and the window's touch
// delivery, as a finger would), types into fields through their delegates, answers
// alerts and sheets, selects tabs through the tab bar, pulls lists, swipes back.
// A target that a scrolling list holds out of sight is scrolled into view first. A
// tap lands as a finger's: on the topmost view at its point that takes touches, as
// the window's hit-test finds it; a target with a view over it that takes touches
// is not tapped, and the failure names that view. An action on something that is
// not on screen, hidden, covered (by an alert, a sheet, a page on top or a view
// over it) or disabled fails with a DriverError that carries the screen's outline. After every action the driver lets the app settle (the host's settle
// function: the run loop runs until idle), but for a tap, typing or a pull asked not
// to: that one returns as soon as the finger is off, with whatever it started (a
// request) still under way, so that a second tap or pull can come, and the screen
// be read, while the first one's answer is awaited, as a person would.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "uikit/GestureRecognizer.h"
#include "uikit/View.h"

class Window;
class ScrollView;
class TableView;
class TextField;
class ViewController;
class NavigationController;

class DriverError : public std::runtime_error {
public:
    explicit DriverError(const std::string& why) : std::runtime_error(why), why_(why) {}
    // The whole reason: what() ends at a NUL that a tapped or typed text put in it.
    const std::string& message() const { return why_; }

private:
    std::string why_;
};

class Driver {
public:
    Driver(std::function<std::shared_ptr<Window>()> window, std::function<void()> settle);

    std::string outline() const;

    // Finding (no action): the views on top of the screen that show the text exactly.
    std::vector<std::shared_ptr<View>> findAll(const std::string& text) const;
    std::shared_ptr<View> find(const std::string& text) const;  // first match, or null
    bool isShowing(const std::string& text) const { return find(text) != nullptr || alertShows(text); }
    bool alertShows(const std::string& text) const;  // title, message or a button of an alert or sheet
    template <typename T>
    std::shared_ptr<T> findClass() const {
        for (auto& v : visibleViews())
            if (auto t = std::dynamic_pointer_cast<T>(v)) return t;
        return nullptr;
    }
    std::vector<std::shared_ptr<View>> visibleViews() const;  // depth first, on the top layer
    // What a finger at `point` of the window lands on, as a tap finds it: the topmost
    // view there that takes touches, where the picture draws it (transforms and
    // scrolls applied); null when none does.
    std::shared_ptr<View> viewAt(Point point) const;
    // What `tap` looks for, in this order: views showing the text; else views whose
    // picture (image or background image) is named so as the outline prints it;
    // else views of that class. Empty when none.
    // A view shows a text when its visible text is it, or is it beside an icon's
    // glyph (a title drawn with the icon font: "\uf046 已审核" shows "已审核"). Last, a
    // tab bar or a segmented control with a tab or segment of that title.
    std::vector<std::shared_ptr<View>> findTargets(const std::string& what) const;
    // The text field that `type` and `clear` use: by placeholder, text, or a label beside it.
    std::shared_ptr<TextField> findField(const std::string& field) const;

    // Actions. `index` picks among several views showing the same text (picture, class).
    void tap(const std::string& text, size_t index = 0) { tap(text, TapOptions{index, true}); }
    // How a tap is made: which of several views showing the text, and whether the
    // app settles after it (`settle` false: it does not; see above). A tab or a
    // segment tapped so is selected without settling too.
    struct TapOptions {
        size_t index = 0;
        bool settle = true;
    };
    void tap(const std::string& text, TapOptions options);
    // A finger on the view, at the centre of the part of it that the views holding it
    // leave (their bounds cut it): the topmost view there that takes touches gets the
    // tap when it is the view or inside it (a button over a picture), or lies under
    // it while the view takes no touches, or is the clear button of the view's row
    // laid over a label or a picture. Anything else over it covers it: the tap fails
    // naming it. Not `atCentre`: the view itself gets the tap (a row beside what it
    // shows).
    void tapView(const std::shared_ptr<View>& view, bool atCentre = true);
    void tapRow(long row, long section = 0);               // on the table on screen
    // Why a tap on the view would not reach it as the screen stands (hidden, off
    // screen, or a view over it takes the finger: a pinned filter bar, an open
    // drop-down's backdrop), as tapView would fail; "" when it reaches it, or when a
    // tap would first scroll it into sight (judged there).
    std::string whyNoTap(const std::shared_ptr<View>& view) const;
    void type(const std::string& field, const std::string& text) { type(field, text, TypeOptions{}); }
    // Typing so (`settle` false) does not let the app settle either: the field is
    // typed into while a request is still out.
    struct TypeOptions {
        bool settle = true;
    };
    void type(const std::string& field, const std::string& text, TypeOptions options);  // placeholder, label or current text
    void clear(const std::string& field);                  // delete key until empty
    void pressReturn();                                    // on the field being edited
    void endEditing();
    void answer(const std::string& button);                // top alert or sheet
    void tab(long index);                                  // a tap on a tab
    void tab(const std::string& title);
    void back();                                           // the page's own back button
    // Why `back` cannot act on the page on screen, as far as it can be told without
    // the tap (a left button that takes it may still do nothing): a cover over the
    // page, or its button; "" when it can.
    std::string whyNoBack() const;
    // What lies over the whole page on top, laid on the window above it (a picture
    // open in the photo browser, the home page's notice): no finger reaches the page
    // through it, so back, the edge swipe, a pull and a swipe are refused naming it,
    // as a tap is. Null when the page shows.
    std::shared_ptr<View> coverOverPage() const;
    // Why `type` cannot act on `field` (TextField::typingStop): disabled or hidden,
    // or a view above it hidden or taking no touches; "" when it can. `what` names
    // the act in the reason.
    static std::string whyNotEditable(const TextField& field, const std::string& what, const std::string& name);
    bool swipeBack();                                      // the edge swipe; false when it did nothing
    // A swipe across the screen, to the left (the next picture) or the right: turns
    // a photo browser or a carousel on screen, else performs the swipe recognizer of
    // that direction on the topmost view that has one.
    void swipe(SwipeDirection direction);
    // A pull made so (`settle` false) does not let the app settle: the load it
    // started is still out when it returns (its notice, the footer's state).
    struct PullOptions {
        bool settle = true;
    };
    bool pull() { return pull(PullOptions{}); }            // pull the list on screen down; false when it cannot
    bool pull(PullOptions options);
    bool pullUp() { return pullUp(PullOptions{}); }        // pull it up (load more); false when the footer is hidden
    bool pullUp(PullOptions options);
    void scrollTo(const std::string& text);               // scroll lists until the text shows
    void segment(const std::string& title);               // tap a segment of a segmented control

    std::shared_ptr<ViewController> topController() const;   // the page on top
    std::shared_ptr<NavigationController> topNavigation() const;
    std::shared_ptr<TableView> topTable() const;

private:
    [[noreturn]] void fail(const std::string& why) const;
    // What an action acts on, found among views: the views it may act on, best first.
    using Finder = std::function<std::vector<std::shared_ptr<View>>(const std::vector<std::shared_ptr<View>>&)>;
    struct Aim {
        Finder find;          // none: the page on top itself (back, a pull)
        size_t index = 0;     // which of the views found
        bool scroll = false;  // lists on top scrolled until it shows
    };
    // The one check every action passes before it acts, so that none can act
    // through what a finger cannot pass: an alert or a sheet refuses it; so does a
    // view over the whole window (a picture open in the photo browser, the home
    // page's notice, a page presented over another) when what it acts on lies under
    // it: the page, for an aim without a finder; else the views the finder finds
    // under it while it finds none on top. Refused as "cannot <what>: <the cover>
    // covers the screen". Answers the view aimed at on top; null when there is none
    // (and none under a cover either: the action says what it did not find).
    std::shared_ptr<View> reach(const std::string& what, const Aim& aim) const;
    // The views under the view over the whole window on top (none when nothing lies over them).
    std::vector<std::shared_ptr<View>> underCover() const;
    static std::vector<std::shared_ptr<View>> targetsIn(const std::vector<std::shared_ptr<View>>& views, const std::string& what);
    static std::shared_ptr<TextField> fieldIn(const std::vector<std::shared_ptr<View>>& views, const std::string& field);
    void settle() const {
        if (settle_ && !holdSettle_) settle_();
    }
    std::vector<std::shared_ptr<View>> layers() const;
    // "cannot <what>: <the cover over the page> covers the screen", or "" when none does.
    std::string refusedUnderCover(const std::string& what) const;
    std::shared_ptr<TextField> editableField(const std::string& field, const std::string& what);
    // Scrolls the lists on screen, top to bottom, until `found` answers a view; null when none does.
    std::shared_ptr<View> scrollUntil(const std::function<std::shared_ptr<View>()>& found) const;
    void bringIntoView(const std::shared_ptr<View>& view) const;
    // The part of `open` (a list's part on screen, in the window's points) that no
    // bar drawn over the list hides.
    Rect clearOfBars(const std::shared_ptr<View>& list, Rect open) const;
    // Where a finger on `area` of `view` (in its own coordinates) lands: the topmost
    // view there that takes touches, and whether it is the view or inside it. Fails
    // when the view is off screen, out of the bounds of a view holding it, or when a
    // view over it takes the touch (named in the failure).
    struct Landing {
        std::shared_ptr<View> hit;
        bool inside = false;
    };
    Landing fingerOn(const std::shared_ptr<View>& view, const Rect& area) const;
    // The same without failing: *why gets the reason, and the landing is empty.
    Landing landOn(const std::shared_ptr<View>& view, const Rect& area, std::string& why) const;
    // The offset a tap scrolls `list` to first, so that `view` in it shows clear of
    // the bars; none when it shows already or the list cannot move it further.
    std::optional<double> offsetToShow(const std::shared_ptr<View>& view, const std::shared_ptr<ScrollView>& list) const;
    std::function<std::shared_ptr<Window>()> window_;
    std::function<void()> settle_;
    bool holdSettle_ = false;  // within a tap that does not settle
};
