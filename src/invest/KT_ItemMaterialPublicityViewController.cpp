/*
 * Shows a project's material pictures as a three-column grid under a single grey title header, and
 * opens them in a full-screen photo browser on tap. setImagesArray keeps only the pictures that
 * have an address, in their order, and fills imagesArray_ and urlArray together. An index i
 * therefore names the same picture in the grid, in the browser and in pictureAddress. The browser
 * asks back for each picture's thumbnail and full address through the two PhotoBrowserDelegate
 * methods. showBigImage is a separate viewer: a framed picture on a translucent backdrop with a
 * close button and pinch and pan handlers.
 */
#include "invest/KT_ItemMaterialPublicityViewController.h"

#include "components/IconFont.h"
#include "components/ImageCache.h"
#include "foundation/Format.h"
#include "invest/KT_ItemMaterialPublicityHeaderView.h"
#include "invest/KT_ItemMaterialpublicityCell.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/WeakCall.h"
#include "ui/WindowCovers.h"
#include "uikit/Button.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/Window.h"

namespace {
// Marks the title label inside a header, so a reused header is recognised as already holding one;
// no other view in a header may carry this tag.
const int kHeaderLabelTag = 4101;
}

void KT_ItemMaterialPublicityViewController::setImagesArray(const std::vector<BorImagePtr>& images) {
    // Both arrays are emptied and refilled in the same loop, so they always have the same length.
    imagesArray_.clear();
    urlArray.clear();
    for (const auto& image : images) {
        // Without an address there is no picture: leaving it out keeps grid and browser aligned.
        if (!image || image->url.empty()) continue;
        imagesArray_.push_back(image);
        urlArray.push_back(image->url);
    }
    // Before loadView there is no grid yet; the arrays are kept, and the grid reads them when it
    // first asks for its items.
    if (collectionView) collectionView->reloadData();
}

std::string KT_ItemMaterialPublicityViewController::pictureAddress(size_t index) const {
    // The stored address is relative, and the picture base goes in front: base B and "a.jpg" give
    // "Ba.jpg". An index past the end gives an empty address.
    return index < urlArray.size() ? format("%@%@", ServiceConfig::pictureBase(), urlArray[index]) : "";
}

void KT_ItemMaterialPublicityViewController::loadView() {
    auto root = make<View>(screenBounds());
    root->setBackgroundColor(Color::white());
    collectionView = make<CollectionView>(root->bounds(), std::make_shared<CollectionViewFlowLayout>());
    collectionView->autoresizingMask = 18;
    collectionView->setBackgroundColor(Color::white());
    root->addSubview(collectionView);
    setView(root);
    collectionView->setDataSource(selfAs<CollectionViewDataSource>());
    collectionView->setDelegate(selfAs<CollectionViewDelegate>());
}

void KT_ItemMaterialPublicityViewController::viewDidLoad() {
    KT_GeneralViewController::viewDidLoad();
    collectionView->registerNib<KT_ItemMaterialpublicityCell>("KT_ItemMaterialpublicityCell", "KT_ItemMaterialpublicityCell");
    // Registered under "headerView", the identifier that viewForSupplementaryElementOfKind
    // dequeues with.
    collectionView->registerClassForSupplementary<KT_ItemMaterialPublicityHeaderView>(CollectionView::elementKindSectionHeader,
                                                                                      "headerView");
}

void KT_ItemMaterialPublicityViewController::leftButton() {
    BackButton::install(*this, weakCall(this, &KT_ItemMaterialPublicityViewController::cancelAction));
}

void KT_ItemMaterialPublicityViewController::configurationNavigationController() {
    applyLiveBarLook();
    setTitle("项目资料公示");
}

void KT_ItemMaterialPublicityViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---- grid

long KT_ItemMaterialPublicityViewController::numberOfItemsInSection(CollectionView&, long) { return (long)imagesArray_.size(); }

std::shared_ptr<CollectionViewCell> KT_ItemMaterialPublicityViewController::cellForItemAtIndexPath(CollectionView& collection,
                                                                                                   IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<KT_ItemMaterialpublicityCell>(
        collection.dequeueReusableCellWithReuseIdentifier("KT_ItemMaterialpublicityCell", ip));
    // With no registered cell to dequeue, an empty plain cell is returned so the item still has
    // one.
    if (!cell) return make<CollectionViewCell>();
    cell->setBackgroundColor(Color::white());
    // The item's row is its index into urlArray, so the cell gets that picture's full address.
    cell->setImageUrl(pictureAddress((size_t)ip.row));
    return cell;
}

std::shared_ptr<CollectionReusableView> KT_ItemMaterialPublicityViewController::viewForSupplementaryElementOfKind(
    CollectionView& collection, const std::string& kind, IndexPath ip) {
    // Only section headers are served; any other kind gets no view.
    if (kind != CollectionView::elementKindSectionHeader) return nullptr;
    auto header = collection.dequeueReusableSupplementaryViewOfKind(kind, "headerView", ip);
    if (!header) return nullptr;
    // A reused header already holds its label.
    if (!header->viewWithTag(kHeaderLabelTag)) {
        // Full screen width and the same scaled height of 50 that referenceSizeForHeaderInSection
        // returns, so the label fills the header.
        auto title = make<Label>(Rect(0, 0, Screen::width(), AdaptiveClass::cellHeight(50)));
        title->setTag(kHeaderLabelTag);
        title->setBackgroundColor(Color::rgb(245, 245, 245));
        // The leading spaces move the text in from the label's left edge.
        title->setText("    项目资料公示");
        title->setFont(AdaptiveClass::ultimateEditionBySize(16, false));
        title->setTextColor(Color::rgb(51, 51, 51));
        header->addSubview(title);
    }
    return header;
}

Size KT_ItemMaterialPublicityViewController::sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout&, IndexPath) {
    // Three items a row: the 10-point side insets take 20 points, leaving 20 for the gaps between
    // items. On a 320-point screen each item is (320 − 40) / 3 ≈ 93.3 wide and always 100 high.
    return Size{(Screen::width() - 40) / 3, 100};
}

EdgeInsets KT_ItemMaterialPublicityViewController::insetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout&, long) {
    return EdgeInsets{10, 10, 10, 10};
}

Size KT_ItemMaterialPublicityViewController::referenceSizeForHeaderInSection(CollectionView&, CollectionViewFlowLayout&, long) {
    return Size{Screen::width(), AdaptiveClass::cellHeight(50)};
}

void KT_ItemMaterialPublicityViewController::didSelectItemAtIndexPath(CollectionView& collection, IndexPath ip) {
    auto photoBrowser = make<PhotoBrowser>();
    photoBrowser->setSourceImagesContainerView(collection.self());
    // The browser counts the same filtered list the grid shows, so the tapped row is also the
    // browser's index.
    photoBrowser->imageCount = (long)imagesArray_.size();
    photoBrowser->currentImageIndex = ip.row;
    photoBrowser->setDelegate(selfAs<PhotoBrowserDelegate>());
    // Stored in browser, so the page keeps a reference to it while it shows.
    browser = photoBrowser;
    photoBrowser->show();
    // Over the window: it goes with the session, as the page does.
    WindowCovers::lay(photoBrowser, WindowCovers::Owner::Member);
}

// ---- photo browser

ImagePtr KT_ItemMaterialPublicityViewController::placeholderImageForIndex(PhotoBrowser&, long index) {
    // The thumbnail as the grid has it now: the loaded picture, else the placeholder.
    if (index >= 0) {
        // The grid has one section, so the item is IndexPath{0, index}. The cell's current image
        // is used first. When no cell comes back, the image cache is asked for the full address.
        if (auto cell = std::dynamic_pointer_cast<KT_ItemMaterialpublicityCell>(
                collectionView->cellForItemAtIndexPath(IndexPath{0, index})))
            return cell->aImageView->image();
        if (auto cached = ImageCache::shared().cached(pictureAddress((size_t)index))) return cached;
    }
    // A negative index, or a picture with neither a cell nor a cached copy, gets the cell's
    // placeholder image.
    return Image::named(KT_ItemMaterialpublicityCell::kPlaceholder);
}

std::string KT_ItemMaterialPublicityViewController::highQualityImageURLForIndex(PhotoBrowser&, long index) {
    // A negative index has no address; any other index gets the grid's address, which is empty
    // past the end.
    return index < 0 ? "" : pictureAddress((size_t)index);
}

// ---- the page's own viewer

void KT_ItemMaterialPublicityViewController::showBigImage(const std::string& url, IndexPath) {
    auto window = view()->window();
    // Off any window there is nothing to lay the viewer over, so nothing is made.
    if (!window) return;
    // One backdrop at a time: an earlier one goes rather than staying hidden in the window.
    if (bgView) bgView->removeFromSuperview();
    const Rect screen = Screen::bounds();
    // The backdrop spans the whole screen and is laid over the window under the member owner, like
    // the browser.
    bgView = make<View>(Rect(0, 0, screen.width(), screen.height()));
    bgView->setBackgroundColor(Color::white(0.3, 0.7));
    WindowCovers::lay(bgView, WindowCovers::Owner::Member);

    // The frame is 20 points narrower than the screen and 300 high, centred on it.
    auto frameView = make<View>(Rect(0, 0, screen.width() - 20, 300));
    frameView->setCenter(Point{screen.width() / 2, screen.height() / 2});
    frameView->layer().cornerRadius = 8;
    frameView->setClipsToBounds(true);
    frameView->layer().borderWidth = 1;
    frameView->layer().borderColor = Color::white(0.9, 0.7);
    bgView->addSubview(frameView);

    Rect f = frameView->frame();
    // A 30-point round button over the frame's top-right corner: it starts 20 points left of the
    // right edge, so 10 points stick out, and it sits 6 points above the top. With a frame at x 10
    // and width 300, the button spans x 290 to 320.
    auto close = make<Button>(Rect(f.minX() + f.width() - 20, f.minY() - 6, 30, 30), ButtonType::Custom);
    close->setImage(IconFont::imageWithIcon("fa-times", std::nullopt, Color::red(), Size{30, 30}));
    close->layer().cornerRadius = 15;
    close->setClipsToBounds(true);
    close->layer().borderWidth = 2;
    close->layer().borderColor = Color::red();
    // Closing only hides the backdrop; the next showBigImage removes it from the window.
    close->addTarget(this, "removeBigImage", weakCall(this, &KT_ItemMaterialPublicityViewController::removeBigImage));
    bgView->addSubview(close);

    // The picture sits 10 points inside the frame on every side: 280 by 280 for a 300-wide frame.
    imgView = make<ImageView>(Rect(10, 10, f.width() - 20, f.height() - 20));
    imgView->setUserInteractionEnabled(true);
    imgView->setImageWithURL(url);
    // The headless recognizers carry no scale or translation: they act as a neutral gesture.
    std::weak_ptr<KT_ItemMaterialPublicityViewController> weak = weakAs<KT_ItemMaterialPublicityViewController>();
    auto pinch = std::make_shared<GestureRecognizer>(GestureRecognizer::Kind::Pinch);
    // The page is captured weakly, so the recognizers on the image view do not keep it alive, and
    // once it is gone a gesture does nothing.
    pinch->addTarget(this, "handlePinch:", [weak](GestureRecognizer&) {
        if (auto self = weak.lock()) self->handlePinch(1);
    });
    auto pan = std::make_shared<GestureRecognizer>(GestureRecognizer::Kind::Pan);
    pan->addTarget(this, "panRecognizer:", [weak](GestureRecognizer&) {
        if (auto self = weak.lock()) self->panRecognizer(Point{0, 0});
    });
    imgView->addGestureRecognizer(pinch);
    imgView->addGestureRecognizer(pan);
    frameView->addSubview(imgView);
}

void KT_ItemMaterialPublicityViewController::removeBigImage() {
    if (bgView) bgView->setHidden(true);
}

// Scales the linear part of the current transform and keeps its translation, so successive calls
// multiply: scale 2 on an identity transform gives a and d of 2, and a second call gives 4.
void KT_ItemMaterialPublicityViewController::handlePinch(double scale) {
    if (!imgView) return;
    Transform t = imgView->transform();
    t.a *= scale;
    t.b *= scale;
    t.c *= scale;
    t.d *= scale;
    imgView->setTransform(t);
}

// Moves the picture's centre by the given amount. Calls add up, so each call must pass only the
// change since the last one.
void KT_ItemMaterialPublicityViewController::panRecognizer(Point translation) {
    if (!imgView) return;
    Point c = imgView->center();
    imgView->setCenter(Point{c.x + translation.x, c.y + translation.y});
}
