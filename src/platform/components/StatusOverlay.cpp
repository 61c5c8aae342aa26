/*
 * One shared notice box centred on the screen, kept in a function-local static Overlay that is
 * made on first use. Each public StatusOverlay call chooses a kind, a glyph and whether the notice
 * fades, and all of them go through Overlay::show. hide, or the fade timer, returns the box to the
 * None kind. Kind None is the hidden state: while hidden, text and owner read empty. An owner tag
 * lets a caller dismiss its own notice without hiding someone else's.
 */
#include "StatusOverlay.h"

#include <algorithm>

#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "uikit/ImageView.h"
#include "uikit/Screen.h"

namespace {

// displayDuration uses these three: 0.5 s plus 0.06 s per character, capped at 5 s; 10 characters
// give 1.1 s, and 100 give 5.
constexpr double kBaseSeconds = 0.5;
constexpr double kSecondsPerCharacter = 0.06;
constexpr double kMaxSeconds = 5.0;
// Text wraps at this width before the padding is added around it.
constexpr double kMaxTextWidth = 220;
constexpr double kPadding = 14;
constexpr double kGlyphSide = 28;  // spinner or icon above the text

// The overlay's view: a rounded box with an optional picture and a label.
class OverlayView : public View {
public:
    StatusOverlay::Kind kind = StatusOverlay::Kind::None;
    std::string className() const override { return "StatusOverlay"; }
    std::string stateText() const override { return StatusOverlay::kindName(kind); }
    bool handleTap() override { return false; }  // touches go to the page beneath
};

struct Overlay {
    std::shared_ptr<OverlayView> view;
    std::shared_ptr<Label> label;
    std::shared_ptr<ImageView> imageView;
    StatusOverlay::Kind kind = StatusOverlay::Kind::None;
    ImagePtr image;
    Color background = StatusOverlay::defaultBackgroundColor();
    // Id of the pending fade task; 0 means none is pending.
    RunLoop::TaskId fade = 0;
    // Who showed the current notice; null when hidden or when shown without an owner.
    StatusOverlay::Owner owner = nullptr;

    Overlay() {
        view = make<OverlayView>();
        // The box and its parts never take touches.
        view->setUserInteractionEnabled(false);
        // Starts hidden, matching kind None.
        view->setHidden(true);
        view->layer().cornerRadius = 14;
        view->setBackgroundColor(background);
        label = make<Label>();
        // 0 lets the label wrap onto as many lines as the text needs.
        label->setNumberOfLines(0);
        label->setFont(Font::system(15));
        label->setTextAlignment(TextAlignment::Center);
        label->setUserInteractionEnabled(false);
        view->addSubview(label);
        imageView = make<ImageView>();
        imageView->setUserInteractionEnabled(false);
        imageView->setHidden(true);
        view->addSubview(imageView);
    }

    void cancelFade() {
        if (fade != 0) RunLoop::main().cancel(fade);
        // Reset after cancelling, so fade never names a task that has finished or been cancelled.
        fade = 0;
    }

    // The last text measured and its size: a page shows the same notice on every load.
    std::string measuredText;
    Size measuredSize{0, 0};

    void layout() {
        const std::string& t = label->text();
        // Re-measures only when the text has changed since the last layout.
        if (t != measuredText) {
            measuredSize = t.empty() ? Size{0, 0} : TextMetrics::size(t, label->font(), kMaxTextWidth);
            measuredText = t;
        }
        const Size textSize = measuredSize;
        // Every visible kind except Text has a glyph square above the text.
        bool glyph = kind == StatusOverlay::Kind::Spinner || kind == StatusOverlay::Kind::Info ||
                     kind == StatusOverlay::Kind::Success || kind == StatusOverlay::Kind::Error ||
                     kind == StatusOverlay::Kind::Image;
        // Text 100 wide and 18 high with a glyph gives a box 128 wide and 36 + 18 + 28 = 82 high.
        double width = std::max(textSize.width, glyph ? kGlyphSide : 0.0) + 2 * kPadding;
        // The 8-point gap between glyph and text is added only when there is text.
        double glyphHeight = glyph ? kGlyphSide + (t.empty() ? 0 : 8) : 0;
        double height = glyphHeight + textSize.height + 2 * kPadding;
        Rect screen = Screen::bounds();
        // Centred on the screen's bounds, not on any view.
        view->setFrame(Rect(screen.midX() - width / 2, screen.midY() - height / 2, width, height));
        imageView->setHidden(!glyph);
        imageView->setFrame(Rect(width / 2 - kGlyphSide / 2, kPadding, kGlyphSide, kGlyphSide));
        label->setFrame(Rect(kPadding, kPadding + glyphHeight, width - 2 * kPadding, textSize.height));
    }

    void show(StatusOverlay::Kind k, const std::string& text, ImagePtr picture, bool fades, StatusOverlay::Owner by) {
        cancelFade();  // a newer notice has its own fade
        owner = by;
        kind = k;
        image = std::move(picture);
        view->kind = k;
        label->setText(text);
        label->setTextColor(Color::black());
        imageView->setImage(image);
        view->setBackgroundColor(background);
        view->setHidden(false);
        layout();
        if (fades) {
            // The lambda captures the static instance, which outlives the task. It clears fade
            // before hide, so hide does not cancel the very task that is running.
            fade = RunLoop::main().after(StatusOverlay::displayDuration(text), [this] {
                fade = 0;
                hide();
            });
        }
    }

    void hide() {
        cancelFade();
        // Kind and owner are cleared together, so isVisible() and owner() agree afterwards.
        kind = StatusOverlay::Kind::None;
        owner = nullptr;
        image = nullptr;
        view->kind = kind;
        view->setHidden(true);
        label->setText("");
        imageView->setImage(nullptr);
    }
};

Overlay& overlay() {
    static Overlay instance;
    return instance;
}

}  // namespace

void StatusOverlay::showWithStatus(const std::string& text, Owner owner) {
    // The spinner is shown without a fade, so it stays until dismissed.
    overlay().show(Kind::Spinner, text, Image::drawn("overlay:spinner", {kGlyphSide, kGlyphSide}), false, owner);
}
void StatusOverlay::showInfoWithStatus(const std::string& text, Owner owner) {
    overlay().show(Kind::Info, text, Image::drawn("overlay:info", {kGlyphSide, kGlyphSide}), true, owner);
}
void StatusOverlay::showSuccessWithStatus(const std::string& text, Owner owner) {
    overlay().show(Kind::Success, text, Image::drawn("overlay:success", {kGlyphSide, kGlyphSide}), true, owner);
}
void StatusOverlay::showErrorWithStatus(const std::string& text, Owner owner) {
    overlay().show(Kind::Error, text, Image::drawn("overlay:error", {kGlyphSide, kGlyphSide}), true, owner);
}
void StatusOverlay::showImage(ImagePtr image, const std::string& text, Owner owner) {
    // A null image gives a plain text notice instead.
    Kind k = image ? Kind::Image : Kind::Text;
    overlay().show(k, text, std::move(image), true, owner);
}
void StatusOverlay::showStatus(const std::string& text, Owner owner) { overlay().show(Kind::Text, text, nullptr, true, owner); }
void StatusOverlay::dismiss() { overlay().hide(); }
void StatusOverlay::dismiss(Owner owner) {
    Overlay& o = overlay();
    // Hides a notice that has no owner or belongs to this owner; another owner's notice stays up.
    if (o.owner == nullptr || o.owner == owner) o.hide();
}
StatusOverlay::Owner StatusOverlay::owner() { return isVisible() ? overlay().owner : nullptr; }

void StatusOverlay::setBackgroundColor(Color color) {
    Overlay& o = overlay();
    o.background = color;
    // Applied to the view now and kept in background, which every later show sets again.
    o.view->setBackgroundColor(color);
}
Color StatusOverlay::backgroundColor() { return overlay().background; }

bool StatusOverlay::isVisible() { return overlay().kind != Kind::None; }
std::string StatusOverlay::text() { return isVisible() ? overlay().label->text() : std::string(); }
StatusOverlay::Kind StatusOverlay::kind() { return overlay().kind; }
ImagePtr StatusOverlay::image() { return overlay().image; }

std::string StatusOverlay::kindName(Kind kind) {
    switch (kind) {
        case Kind::None: return "hidden";
        case Kind::Spinner: return "spinner";
        case Kind::Info: return "info";
        case Kind::Success: return "success";
        case Kind::Error: return "error";
        case Kind::Image: return "image";
        case Kind::Text: return "text";
    }
    // Reached only for a value outside the enum.
    return "hidden";
}

double StatusOverlay::displayDuration(const std::string& text) {
    double seconds = kBaseSeconds + kSecondsPerCharacter * static_cast<double>(text::length(text));
    return std::min(seconds, kMaxSeconds);
}

std::shared_ptr<View> StatusOverlay::view() { return overlay().view; }
std::shared_ptr<Label> StatusOverlay::label() { return overlay().label; }

// Back to the starting state: hidden, with no fade pending and the default background.
void StatusOverlay::reset() {
    Overlay& o = overlay();
    o.hide();
    o.background = defaultBackgroundColor();
    o.view->setBackgroundColor(o.background);
}
