#pragma once
// Row 0 of the home page: the banner carousel. Built in code.
//
// The row shows the pictures of the first non-empty banner list it is handed and
// keeps them, with their targets, for as long as it lives: later lists (after a
// pull-to-refresh) change neither the pictures nor what a tap opens. A tap on a
// picture reads that picture's target and calls ActiviteBlock or ActicleBlock
// with the id (see HomeTarget for the rules); a target that names neither opens
// nothing. The row keeps exactly one target per picture, in picture order, a
// missing one as empty text.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/Carousel.h"
#include "invest/HomePageScrollViewModel.h"
#include "uikit/TableViewCell.h"

class KT_ScrollViewTableViewCell : public TableViewCell, public CarouselDelegate {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    void setScrollViewArray(const std::vector<HomePageScrollViewModel>& banners);
    void didSelectItemAtIndex(Carousel& carousel, long index) override;

    std::vector<HomePageScrollViewModel> scrollViewArray;  // the banners last handed over
    std::vector<std::string> imageArray;                   // their full picture addresses
    std::vector<std::string> DesArray;                     // targets of the pictures shown, by position
    std::shared_ptr<Carousel> carousel;
    bool isFirst = true;
    std::function<void(const std::string& id)> ActiviteBlock;
    std::function<void(const std::string& id)> ActicleBlock;
};
