#pragma once
// weakCall: the action of a control, a recogniser or a refresh view that calls
// one method of its page, holding the page weakly (a page gone meanwhile is
// not called). Whatever the action is handed (the control, the recogniser) is
// not passed on.
//
//   button->addTarget(this, "baocun", weakCall(this, &KT_AddbankViewController::baocun));
//   view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &Page::fingerTapped)));
#include <memory>
#include <type_traits>

template <typename Page, typename Owner>
auto weakCall(Page* page, void (Owner::*method)()) {
    static_assert(std::is_base_of_v<Owner, Page>, "the method is the page's own or its base's");
    std::weak_ptr<Page> weak = page->template weakAs<Page>();
    return [weak, method](auto&&...) {
        if (auto self = weak.lock()) ((*self).*method)();
    };
}
