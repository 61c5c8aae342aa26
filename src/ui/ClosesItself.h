#pragma once
// A page that closes itself on an answer (a success told, the 确定 of its
// alert) closes only itself. On top of its stack it goes back as it asks: one
// page, to its stack's root or to a page under it. When the member went on to
// another page while the answer was out (忘记交易密码 over the change form),
// only the page itself leaves its stack: the pages pushed over it stay, with
// what was typed on them, and the member comes back under them to where the
// page would have led. A page the answer leads on to is put where it would
// have shown, under them too.
#include <functional>
#include <memory>

class NavigationController;
class ViewController;

namespace kit {

enum class Back { One, ToRoot };

void closeItself(ViewController& page, Back back = Back::One);
// Back as `back` takes its stack, when it is on top.
void closeItself(ViewController& page, const std::function<void(NavigationController&)>& back);
// The answer leads on to `next`: pushed over the page when it is on top; else
// put right over it, under the pages the member went on to.
void goOn(ViewController& page, const std::shared_ptr<ViewController>& next);

}  // namespace kit
