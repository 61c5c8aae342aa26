/*
 * Full-screen picture viewer that adds itself to a window and shows one picture at a time with an
 * i/n label. show chooses the window and clamps the index. Both show and showImageAtIndex end in
 * loadCurrent, which asks the delegate for a placeholder and an address and hands them to the
 * image view. A touch closes it by removing it from its superview.
 */
#include "PhotoBrowser.h"

#include <algorithm>

#include "foundation/Text.h"
#include "uikit/Application.h"
#include "uikit/Window.h"

PhotoBrowser::PhotoBrowser() : View(Rect()) {}

void PhotoBrowser::didMake() {
    setBackgroundColor(Color::black());
    imageView_ = make<ImageView>(Rect());
    imageView_->setContentMode(ContentMode::ScaleAspectFit);
    indexLabel_ = make<Label>(Rect());
    indexLabel_->setTextColor(Color::white());
    indexLabel_->setFont(Font::boldSystem(20));
    indexLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(imageView_);
    addSubview(indexLabel_);
}

void PhotoBrowser::show() {
    // With no pictures there is no index to clamp to, so nothing is shown.
    if (imageCount <= 0) return;
    // The window of the thumbnails, else the application's.
    auto container = sourceImagesContainerView();
    std::shared_ptr<Window> window = container ? container->window() : nullptr;
    if (!window) window = Application::shared().keyWindow();
    if (!window) return;
    // Out-of-range starts snap to the nearest picture: 7 with 5 pictures becomes 4, and -2 becomes
    // 0.
    currentImageIndex = std::clamp(currentImageIndex, 0L, imageCount - 1);
    setFrame(window->bounds());
    window->addSubview(self());
    loadCurrent();
}

void PhotoBrowser::showImageAtIndex(long index) {
    // Unlike show, an out-of-range index is ignored rather than clamped, and the index already
    // shown reloads nothing.
    if (index < 0 || index >= imageCount || index == currentImageIndex) return;
    currentImageIndex = index;
    loadCurrent();
}

void PhotoBrowser::loadCurrent() {
    // Holds a reference to itself until the call returns, since the delegate calls run in between.
    auto keep = self();
    indexLabel_->setText(std::to_string(currentImageIndex + 1) + "/" + std::to_string(imageCount));
    ImagePtr placeholder;
    // Cleared first, so without a delegate currentURL reads empty and only the (null) placeholder
    // is set.
    url_.clear();
    if (auto d = delegate()) {
        placeholder = d->placeholderImageForIndex(*this, currentImageIndex);
        url_ = d->highQualityImageURLForIndex(*this, currentImageIndex);
    }
    if (url_.empty()) imageView_->setImage(placeholder);
    else imageView_->setImageWithURL(url_, placeholder);
    layoutSubviews();
}

void PhotoBrowser::close() {
    auto keep = self();
    removeFromSuperview();
}

bool PhotoBrowser::handleTouch() {
    if (!userInteractionEnabled()) return false;
    close();
    return true;
}

void PhotoBrowser::layoutSubviews() {
    Rect b = bounds();
    imageView_->setFrame(Rect(0, 0, b.width(), b.height()));
    indexLabel_->setFrame(Rect(0, 30, b.width(), 30));
}

std::string PhotoBrowser::stateText() const {
    return indexLabel_ ? text::quoted(indexLabel_->text()) : "";
}
