#pragma once
// The back button of the content and rewards pages: a plain system button of
// 10 × 17 with the picture "return.png" as its background, as the left bar
// button. The action should capture its page weakly.
#include <functional>
#include <memory>
#include <string>

#include "uikit/Button.h"
#include "uikit/ViewController.h"

namespace ReturnButton {
std::shared_ptr<Button> make(const void* target, std::function<void()> action, const std::string& selector = "cancelAction:");
// Puts such a button on the left of the page's navigation item.
void install(ViewController& page, std::function<void()> action, const std::string& selector = "cancelAction:");
}  // namespace ReturnButton
