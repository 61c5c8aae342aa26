#pragma once
// The empty-list notice: a 250 × 250 picture "占位图片.jpg", centred across the
// screen 100 points from the notice's top. The page's text is kept in
// contentString and not drawn; the notice shows the picture alone. Pages make it
// with their list's bounds and call setContentString once (EmptyListNotice does
// both for the paged lists).
#include <memory>
#include <string>

#include "uikit/ImageView.h"
#include "uikit/View.h"

class ReminderView : public View {
public:
    using View::View;

    static constexpr const char* kPictureName = "占位图片.jpg";

    const std::string& contentString() const { return contentString_; }
    // Stores the text and puts up the picture (once, however often it is called).
    void setContentString(const std::string& text);

    std::shared_ptr<ImageView> pictureView() const { return picture_; }
    std::string className() const override { return "ReminderView"; }

private:
    std::string contentString_;
    std::shared_ptr<ImageView> picture_;
};
using ReminderViewPtr = std::shared_ptr<ReminderView>;
