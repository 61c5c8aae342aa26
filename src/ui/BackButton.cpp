/*
 * Creates the button, sizes it and picks its picture from the look, then sets it as the page's
 * left bar item, replacing any earlier one. The tap handler checks whether action is empty, so an
 * empty action gives a button that does nothing.
 */
#include "ui/BackButton.h"

namespace BackButton {
std::shared_ptr<Button> install(ViewController& page, std::function<void(Control&)> action, Look look,
                                const std::string& selector) {
    const bool live = look == Look::Live;
    auto button = make<Button>(live ? Rect(0, 0, 10, 17) : Rect(0, 0, 13, 21), ButtonType::System);
    button->setBackgroundImage(Image::named(live ? "return.png" : "angle_left.png"));
    button->addTarget(&page, selector, [action = std::move(action)](Control& sender) {
        if (action) action(sender);
    });
    page.navigationItem().leftBarButtonItem = make<BarButtonItem>(button);
    return button;
}
}  // namespace BackButton
