/*
 * Shows the home banners in a carousel as wide as the screen and 5/9 of that high, built once when
 * the row is made. setScrollViewArray rebuilds the full picture addresses on every call, but
 * passes them to the carousel and records the targets only while isFirst holds; the first
 * non-empty list clears it. A tap arrives in didSelectItemAtIndex, which reads the target at the
 * same position.
 */
#include "invest/KT_ScrollViewTableViewCell.h"

#include "foundation/Format.h"
#include "foundation/Log.h"
#include "invest/HomeTarget.h"
#include "net/ServiceConfig.h"
#include "ui/PageLook.h"
#include "uikit/Screen.h"

void KT_ScrollViewTableViewCell::didMake() {
    TableViewCell::didMake();
    isFirst = true;
    double w = Screen::width();
    // Example: a 375-point screen gives a banner 208.3 points high.
    carousel = make<Carousel>(Rect(0, 0, w, w * 5 / 9), imageArray);
    carousel->pageControlAliment = Carousel::PageControlAlignment::Right;
    carousel->pageControlStyle = Carousel::PageControlStyle::Classic;
    carousel->setCurrentPageDotColor(PageLook::olderAccent());
    // The row is the carousel's delegate; shared_from_this requires that the row is already owned
    // by a shared_ptr when didMake runs.
    carousel->setDelegate(std::dynamic_pointer_cast<CarouselDelegate>(shared_from_this()));
    contentView()->addSubview(carousel);
}

void KT_ScrollViewTableViewCell::setScrollViewArray(const std::vector<HomePageScrollViewModel>& banners) {
    scrollViewArray = banners;
    imageArray.clear();
    for (const auto& banner : banners) {
        // Each address is the picture base followed directly by the banner's imageUrl text.
        std::string address = format("%@%@", ServiceConfig::pictureBase(), banner.imageUrl.stringValue());
        Log::f("[dic objectForKey:]= %@", address);
        imageArray.push_back(address);
    }
    // An empty list leaves isFirst set, so the next non-empty list is still shown.
    if (!isFirst || banners.empty()) return;
    carousel->setImageURLStringsGroup(imageArray);
    DesArray.clear();
    for (const auto& banner : banners) DesArray.push_back(banner.typeTarget.stringValue());
    isFirst = false;
}

void KT_ScrollViewTableViewCell::didSelectItemAtIndex(Carousel&, long index) {
    // An index outside the recorded targets opens nothing.
    if (index < 0 || index >= (long)DesArray.size()) return;
    // Keeps the row alive until the switch ends, even if a callback drops the table's reference to
    // it.
    auto keep = shared_from_this();
    HomeTarget target = HomeTarget::parse(DesArray[index]);
    switch (target.kind) {
        case HomeTarget::Kind::Activity:
            if (ActiviteBlock) ActiviteBlock(target.id);
            Log::f("activity id %@", target.id);
            break;
        case HomeTarget::Kind::Article:
            if (ActicleBlock) ActicleBlock(target.id);
            Log::f("article id %@", target.id);
            break;
        case HomeTarget::Kind::None:
            break;
    }
}
