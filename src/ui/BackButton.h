#pragma once
// BackButton: the back button on the left of a page's navigation item, the one
// every page shows: a plain system button with its picture as the background,
// calling `action` under `selector` on touch-up-inside. What the back does stays
// the page's (pop, dismiss, clean up what it put on the shared bar); the action
// should hold the page weakly (weakCall).
//
//   BackButton::install(*this, weakCall(this, &Page::cancelAction));
#include <functional>
#include <memory>
#include <string>

#include "uikit/Button.h"
#include "uikit/ViewController.h"

namespace BackButton {
enum class Look {
    Live,   // "return.png", 10 × 17
    Older,  // "angle_left.png", 13 × 21
};
// Puts the button on the left of the page's navigation item; answers it.
std::shared_ptr<Button> install(ViewController& page, std::function<void(Control&)> action, Look look = Look::Live,
                                const std::string& selector = "cancelAction:");
}  // namespace BackButton
