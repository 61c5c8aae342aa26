#pragma once
// The empty-list notice of a list page: one ReminderView put over the list's area
// while the list holds no rows and taken away when it holds some.
//
// The list stays where it is, visible, under the notice, and the notice takes no
// touches, so pulling the list down to reload keeps working while the notice
// shows. There is never more than one notice: showing it again only brings the
// one already up back over the list.
#include <memory>
#include <optional>
#include <string>

#include "ui/ReminderView.h"
#include "uikit/Graphics.h"
#include "uikit/View.h"

class EmptyListNotice {
public:
    // host: the view the notice goes into (usually the page's view); list: the
    // list it covers, a subview of host (the notice goes right above it), or null
    // (the notice goes on top of host). The notice takes host's bounds unless a
    // frame is given. The text is kept in the notice's contentString.
    void attach(const std::shared_ptr<View>& host, const std::shared_ptr<View>& list, std::string text,
                std::optional<Color> background = Color::white(), std::optional<Rect> frame = std::nullopt);
    bool isAttached() const { return !host_.expired(); }
    // The list to cover from now on (the notice moves above it when it next shows).
    void setList(const std::shared_ptr<View>& list) { list_ = list; }

    // Shows the notice when the list is empty, removes it otherwise.
    void update(bool listIsEmpty);
    void show();
    void hide();
    bool isShowing() const;

    // The notice while it shows (null otherwise).
    std::shared_ptr<ReminderView> reminderView() const;
    const std::string& text() const { return text_; }
    void setText(const std::string& text);

private:
    std::weak_ptr<View> host_;
    std::weak_ptr<View> list_;
    std::string text_;
    std::optional<Color> background_;
    std::optional<Rect> frame_;
    std::shared_ptr<ReminderView> notice_;
};
