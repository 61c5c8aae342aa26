/*
 * Builds the back button: a 10 × 17 system button with "return.png" as its background, whose
 * target, registered under the given selector, runs the action if one was given; install puts it
 * on the page's left.
 */
#include "content/ReturnButton.h"

namespace ReturnButton {
std::shared_ptr<Button> make(const void* target, std::function<void()> action, const std::string& selector) {
    auto button = ::make<Button>(Rect(0, 0, 10, 17), ButtonType::System);
    button->setBackgroundImage(Image::named("return.png"));
    button->addTarget(target, selector, [action](Control&) {
        if (action) action();
    });
    return button;
}

void install(ViewController& page, std::function<void()> action, const std::string& selector) {
    page.navigationItem().leftBarButtonItem = ::make<BarButtonItem>(make(&page, std::move(action), selector));
}
}  // namespace ReturnButton
