/*
 * Builds one table row whose standard parts are made on first access, and reruns layoutParts after
 * each is made so that it gets a frame at once. The content view spans the cell less
 * accessoryWidth(). The labels and image inside it are placed by the style fixed at construction.
 * Selection and highlight only show or hide the selected background held in backgrounds_.
 * handleTouch() finds the enclosing TableView through tableView() and hands it the tap for this
 * cell's index path.
 */
#include "TableViewCell.h"

#include <algorithm>

#include "TableView.h"

namespace {
// Inset at the content's left and right, and on each side of a custom accessory view.
constexpr double kMargin = 15;
// Width of the fixed Value2 text column; the detail starts at 15 + 67 + 6 = 88.
constexpr double kValue2Column = 67;
}  // namespace

// Short accessory name for stateText; a value outside the enum falls through to "none".
const char* describe(TableViewCellAccessoryType type) {
    switch (type) {
    case TableViewCellAccessoryType::None: return "none";
    case TableViewCellAccessoryType::DisclosureIndicator: return "disclosure";
    case TableViewCellAccessoryType::DetailDisclosureButton: return "detail-disclosure";
    case TableViewCellAccessoryType::Checkmark: return "checkmark";
    }
    return "none";
}

// Starts 320 by 44; the content view is made in didMake, not here.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseMark_{std::move(reuseIdentifier)} {}

void TableViewCell::didMake() {
    View::didMake();
    // Called for its side effect, so the content view exists before a subclass's didMake puts
    // views into it.
    contentView();
}

std::shared_ptr<View> TableViewCell::contentView() {
    if (!contentView_) {
        // Sized from the current accessory: a 320-wide cell with a DisclosureIndicator gets a
        // 287-wide content view, clamped at zero.
        contentView_ = make<View>(Rect(0, 0, std::max(0.0, bounds().width() - accessoryWidth()), bounds().height()));
        addSubview(contentView_);
    }
    return contentView_;
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = make<Label>();
        if (style_ == TableViewCellStyle::Value2) {
            textLabel_->setFont(Font::boldSystem(12));
            textLabel_->setTextColor(Color::rgb(0, 122, 255));
            textLabel_->setTextAlignment(TextAlignment::Right);
        } else {
            textLabel_->setFont(Font::system(17));
        }
        contentView()->addSubview(textLabel_);
        // Lays out again so the new label has a frame before the next layoutSubviews.
        layoutParts();
    }
    return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    // Default style never gets a detail label, so callers must handle null.
    if (style_ == TableViewCellStyle::Default) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = make<Label>();
        switch (style_) {
        case TableViewCellStyle::Value1:
            detailTextLabel_->setFont(Font::system(17));
            detailTextLabel_->setTextColor(Color::rgb(142, 142, 147));
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
            break;
        case TableViewCellStyle::Value2: detailTextLabel_->setFont(Font::system(15)); break;
        // Reached only by Subtitle, whose detail sits under the text in 12 points.
        default: detailTextLabel_->setFont(Font::system(12)); break;
        }
        contentView()->addSubview(detailTextLabel_);
        layoutParts();
    }
    return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = make<ImageView>();
        // Index 0 puts the image beneath any labels already in the content view.
        contentView()->insertSubview(imageView_, 0);
        layoutParts();
    }
    return imageView_;
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
    // The same view set again changes nothing, not even the layout.
    if (v == accessoryView_) return;
    // Removes the old view only while it is still this cell's child, so a view moved elsewhere
    // stays with its new holder.
    if (accessoryView_ && accessoryView_->superview().get() == this) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    if (accessoryView_) addSubview(accessoryView_);
    layoutParts();
}

double TableViewCell::accessoryWidth() const {
    // A custom view reserves its own width plus a margin on each side: a 24-wide view takes 54.
    if (accessoryView_) return accessoryView_->frame().width() + 2 * kMargin;
    switch (accessoryType) {
    case TableViewCellAccessoryType::None: return 0;
    case TableViewCellAccessoryType::DisclosureIndicator: return 33;
    case TableViewCellAccessoryType::Checkmark: return 39;
    case TableViewCellAccessoryType::DetailDisclosureButton: return 67;
    }
    return 0;
}

void TableViewCell::setSelected(bool selected, bool animated) {
    selected_ = selected;
    refreshSelectedBackground();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    highlighted_ = highlighted;
    refreshSelectedBackground();
}

void TableViewCell::refreshSelectedBackground() {
    if (!backgrounds_.selected) return;
    // Selection style None keeps the selected background hidden even while the cell is selected.
    bool show = (selected_ || highlighted_) && selectionStyle != TableViewCellSelectionStyle::None;
    backgrounds_.selected->setHidden(!show);
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> v) { backgrounds_.setBackground(*this, std::move(v)); }

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> v) {
    // Only when setSelected reports true is the new view's hidden state matched to selected_ and
    // highlighted_.
    if (backgrounds_.setSelected(*this, std::move(v))) refreshSelectedBackground();
}

void TableViewCell::layoutSubviews() {
    View::layoutSubviews();
    layoutParts();
}

void TableViewCell::layoutParts() {
    Rect b = bounds();
    double W = b.width(), H = b.height();
    double contentWidth = std::max(0.0, W - accessoryWidth());
    if (contentView_) contentView_->setFrame(Rect(0, 0, contentWidth, H));
    backgrounds_.layout(Rect(0, 0, W, H));
    if (accessoryView_) {
        Size s = accessoryView_->frame().size;
        accessoryView_->setFrame(Rect(W - kMargin - s.width, (H - s.height) / 2, s.width, s.height));
    }

    // The standard parts, by style.
    double x = kMargin;
    // Labels stop kMargin short of the content view's right edge; x moves right past any image.
    double right = contentWidth - kMargin;
    if (imageView_) {
        Size is = imageView_->image() ? imageView_->image()->size() : Size{};
        if (is.width > 0 && is.height > 0) {
            // Height is capped at the row and the width scaled to match: a 60x60 image in a
            // 44-high row becomes 44x44, so the text starts at 15 + 44 + 15 = 74.
            double ih = std::min(is.height, H);
            double iw = is.width * ih / is.height;
            imageView_->setFrame(Rect(kMargin, (H - ih) / 2, iw, ih));
            x = kMargin + iw + kMargin;
        } else {
            // With no image, or one of zero size, the view collapses to nothing and x stays at
            // kMargin.
            imageView_->setFrame(Rect(kMargin, H / 2, 0, 0));
        }
    }
    double available = std::max(0.0, right - x);
    auto lineHeight = [](const std::shared_ptr<Label>& l) { return l ? l->font().lineHeight() : 0.0; };
    auto textWidth = [](const std::shared_ptr<Label>& l) { return l ? TextMetrics::width(l->text(), l->font()) : 0.0; };
    switch (style_) {
    case TableViewCellStyle::Default:
        if (textLabel_) textLabel_->setFrame(Rect(x, 0, available, H));
        break;
    case TableViewCellStyle::Value1: {
        // Value1 sizes the detail to its measured text, up to all the room there is, pinned to the
        // right; the text gets what is left.
        double dw = std::min(textWidth(detailTextLabel_), available);
        double detailX = right - dw;
        if (detailTextLabel_) detailTextLabel_->setFrame(Rect(detailX, (H - lineHeight(detailTextLabel_)) / 2, dw, lineHeight(detailTextLabel_)));
        if (textLabel_) {
            // The 10-point gap applies only when the detail has width; otherwise the text may run
            // to right.
            double room = std::max(0.0, (dw > 0 ? detailX - 10 : right) - x);
            double tw = std::min(textWidth(textLabel_), room);
            textLabel_->setFrame(Rect(x, (H - lineHeight(textLabel_)) / 2, tw, lineHeight(textLabel_)));
        }
        break;
    }
    case TableViewCellStyle::Value2: {
        // Value2 ignores the image and x: its text column always starts at kMargin.
        if (textLabel_) textLabel_->setFrame(Rect(kMargin, (H - lineHeight(textLabel_)) / 2, kValue2Column, lineHeight(textLabel_)));
        double dx = kMargin + kValue2Column + 6;
        if (detailTextLabel_)
            detailTextLabel_->setFrame(Rect(dx, (H - lineHeight(detailTextLabel_)) / 2, std::max(0.0, right - dx), lineHeight(detailTextLabel_)));
        break;
    }
    case TableViewCellStyle::Subtitle: {
        double th = lineHeight(textLabel_), dh = lineHeight(detailTextLabel_);
        // Both lines are centred as one block; a missing label adds no height.
        double top = (H - th - dh) / 2;
        if (textLabel_) textLabel_->setFrame(Rect(x, top, available, th));
        if (detailTextLabel_) detailTextLabel_->setFrame(Rect(x, top + th, available, dh));
        break;
    }
    }
}

std::shared_ptr<TableView> TableViewCell::tableView() const {
    // Walks every ancestor, so the cell may sit inside intermediate views.
    for (auto p = superview(); p; p = p->superview())
        if (auto table = as<TableView>(p)) return table;
    return nullptr;
}

bool TableViewCell::handleTouch() {
    if (!userInteractionEnabled()) return false;
    if (auto table = tableView())
        if (auto ip = table->indexPathForCell(*this)) return table->tapRow(*ip);
    return false;
}

// Names the dynamic type, so a subclass reports its own class.
std::string TableViewCell::className() const { return demangledName(typeid(*this)); }

std::string TableViewCell::stateText() const {
    std::string s;
    auto add = [&s](const std::string& part) { s += (s.empty() ? "" : " ") + part; };
    // A custom view is reported before the accessory type, as it takes precedence in
    // accessoryWidth.
    if (accessoryView_) add("accessory=view");
    else if (accessoryType != TableViewCellAccessoryType::None) add(std::string("accessory=") + describe(accessoryType));
    if (selected_) add("selected");
    if (highlighted_) add("highlighted");
    return s;
}
