#pragma once
// Interface files. A class "made from the interface file X" is made by
// Nib::load<T>("X"): the object is made, its loadFromNib(X) builds the views in
// code and connects its outlets (members), then awakeFromNib() runs.
#include <memory>
#include <string>

#include "View.h"

namespace Nib {
template <typename T>
std::shared_ptr<T> load(const std::string& name) {
    auto object = make<T>();
    object->loadFromNib(name);
    object->awakeFromNib();
    return object;
}
// Pages: the controller records the file; its loadView builds the views.
template <typename T>
std::shared_ptr<T> controller(const std::string& name) {
    auto vc = make<T>();
    vc->setNibName(name);
    return vc;
}
}  // namespace Nib
