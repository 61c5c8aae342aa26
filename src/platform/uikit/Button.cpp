/*
 * Keeps a button's per-state title, attributed title, title colour, image and background image in
 * maps keyed by the control state, and mirrors the current state's values into a title label and
 * an image view. Each setter except setBackgroundImage stores its value and calls refresh, as do
 * setEnabled and setSelected, since they change state(). Reads go through lookup, so a state
 * without its own entry uses the Normal one. refresh does nothing until didMake has made the
 * label.
 */
#include "Button.h"

#include "foundation/Text.h"

namespace {
// The state's raw value is the map key.
unsigned key(ControlState s) { return (unsigned)s; }
}

Button::Button(ButtonType type) : type_(type) {}
Button::Button(Rect frame, ButtonType type) : Control(frame), type_(type) {}

std::shared_ptr<Button> Button::withType(ButtonType type) { return make<Button>(type); }

// The System type gets a 15-point font and Custom an 18-point one. The closing refresh applies any
// titles, colours or images set before the label existed, because refresh returned early until
// now.
void Button::didMake() {
    titleLabel_ = make<Label>();
    titleLabel_->setFont(Font::system(type_ == ButtonType::System ? 15 : 18));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    imageView_ = make<ImageView>();
    refresh();
}

// Exact state first, then the Normal entry, else null. For example, with only a Normal title, the
// Selected state reads the Normal title.
template <typename M>
static auto lookup(const M& map, ControlState state) -> const typename M::mapped_type* {
    auto it = map.find(key(state));
    if (it != map.end()) return &it->second;
    it = map.find(key(ControlState::Normal));
    if (it != map.end()) return &it->second;
    return nullptr;
}

void Button::setTitle(const std::string& title, ControlState state) {
    titles_[key(state)] = title;
    refresh();
}
void Button::setTitle(std::string&& title, ControlState state) {
    titles_[key(state)] = std::move(title);
    refresh();
}
std::optional<std::string> Button::titleForState(ControlState state) const {
    if (auto p = lookup(titles_, state)) return *p;
    return std::nullopt;
}
std::string Button::currentTitle() const {
    // An attributed title wins over a plain one. Each lookup falls back to Normal on its own, so
    // an attributed Normal title beats a plain title set for the exact state.
    if (auto a = lookup(attributed_, state())) return a->text;
    if (auto p = lookup(titles_, state())) return *p;
    return "";
}
void Button::setTitleColor(Color c, ControlState state) {
    titleColors_[key(state)] = c;
    refresh();
}
std::optional<Color> Button::titleColorForState(ControlState state) const {
    if (auto p = lookup(titleColors_, state)) return *p;
    return std::nullopt;
}
Color Button::currentTitleColor() const { return titleColorIn(state()); }
Color Button::titleColorIn(ControlState state) const {
    if (auto p = lookup(titleColors_, state)) return *p;
    // With no colour for the state or for Normal, a System button uses its tint colour and a
    // Custom one uses white.
    return type_ == ButtonType::System ? tintColor() : Color::white();
}
void Button::setImage(ImagePtr img, ControlState state) {
    images_[key(state)] = std::move(img);
    refresh();
}
ImagePtr Button::imageForState(ControlState state) const {
    if (auto p = lookup(images_, state)) return *p;
    return nullptr;
}
ImagePtr Button::currentImage() const { return imageForState(state()); }
void Button::setBackgroundImage(ImagePtr img, ControlState state) {
    // No refresh here: nothing in refresh shows the background, which is read back only through
    // the getters and stateText.
    backgrounds_[key(state)] = std::move(img);
}
ImagePtr Button::backgroundImageForState(ControlState state) const {
    if (auto p = lookup(backgrounds_, state)) return *p;
    return nullptr;
}
ImagePtr Button::currentBackgroundImage() const { return backgroundImageForState(state()); }
void Button::setAttributedTitle(const AttributedString& a, ControlState state) {
    attributed_[key(state)] = a;
    refresh();
}
std::optional<AttributedString> Button::attributedTitleForState(ControlState state) const {
    if (auto p = lookup(attributed_, state)) return *p;
    return std::nullopt;
}

void Button::setEnabled(bool e) {
    Control::setEnabled(e);
    refresh();
}
void Button::setSelected(bool s) {
    Control::setSelected(s);
    refresh();
}

void Button::refresh() {
    if (!titleLabel_) return;
    const ControlState now = state();
    // The font is saved and set again after the text, so a text setter cannot leave the label in
    // another font.
    Font f = titleLabel_->font();
    if (auto a = attributed_.empty() ? nullptr : lookup(attributed_, now)) titleLabel_->setAttributedText(*a);
    else if (auto t = lookup(titles_, now)) titleLabel_->setText(*t);  // no copy of the title on the way
    else titleLabel_->setText(std::string());
    titleLabel_->setFont(f);
    titleLabel_->setTextColor(titleColorIn(now));
    if (imageView_) imageView_->setImage(imageForState(now));
}

Size Button::sizeThatFits(Size) const {
    // The width argument is ignored. Size is the current title's text plus 8 points on each side
    // and 12 in height, with a height of at least 30. For example, text of 40×18 gives 56×30 and
    // text of 40×20 gives 56×32. Before didMake there is no label, so the system 15-point font is
    // measured.
    Size t = TextMetrics::size(currentTitle(), titleLabel_ ? titleLabel_->font() : Font::system(15), 0);
    return Size{t.width + 2 * 8, std::max(t.height + 12, 30.0)};
}

std::string Button::stateText() const {
    std::string s = text::quoted(currentTitle());
    if (auto img = currentImage()) s += " image=" + img->outlined();
    if (auto bg = currentBackgroundImage()) s += " background=" + bg->outlined();
    s += Control::stateText();
    return s;
}
