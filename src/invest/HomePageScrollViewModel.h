#pragma once
// HomePageScrollViewModel: one banner of the home page, from one dictionary of
// the index answer's "indexImageItemList". Values as sent; absent when missing or
// null; other keys ("id" too) ignored.
#include "foundation/Value.h"

struct HomePageScrollViewModel {
    Value imageUrl;    // picture path relative to the picture base address
    Value typeTarget;  // the address the banner opens

    HomePageScrollViewModel() = default;
    explicit HomePageScrollViewModel(const Value& dictionary);
};
