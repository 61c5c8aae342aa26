/*
 * Keeps the notice's text and, on the first call only, adds the centred 250-point picture; later
 * calls just replace the text.
 */
#include "ui/ReminderView.h"

#include "uikit/Screen.h"

void ReminderView::setContentString(const std::string& text) {
    contentString_ = text;
    if (picture_) return;
    picture_ = make<ImageView>(Rect((Screen::width() - 250) / 2, 100, 250, 250));
    picture_->setImage(Image::named(kPictureName));
    picture_->setBackgroundColor(Color::clear());
    addSubview(picture_);
}
