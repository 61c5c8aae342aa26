/*
 * Copies "imageUrl" and "typeTarget" only when the dictionary's value for them is not nil.
 */
#include "invest/HomePageScrollViewModel.h"

HomePageScrollViewModel::HomePageScrollViewModel(const Value& d) {
    if (!d["imageUrl"].isNil()) imageUrl = d["imageUrl"];
    if (!d["typeTarget"].isNil()) typeTarget = d["typeTarget"];
}
