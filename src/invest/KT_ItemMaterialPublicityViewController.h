#pragma once
// "项目资料公示": the pictures of a project's documents as a grid of thumbnails,
// three to a line; a tap opens the full-screen photo browser at that picture.
// The product detail hands the project's material list over before pushing the
// page; the page sends no request of its own. The detail opens it for a member
// only: it closes when the session ends, and so do its browser and viewer
// on the window (WindowCovers).
//
// A material without a picture address has nothing to show and is left out, so
// the grid and the browser count and index the same pictures.
#include <memory>
#include <string>
#include <vector>

#include "components/PhotoBrowser.h"
#include "invest/BorImage.h"
#include "ui/KT_GeneralViewController.h"
#include "uikit/CollectionView.h"
#include "uikit/ImageView.h"

class KT_ItemMaterialPublicityViewController : public KT_GeneralViewController,
                                               public CollectionViewDataSource,
                                               public CollectionViewDelegateFlowLayout,
                                               public PhotoBrowserDelegate {
public:
    // Keeps the pictures that have an address, in order, and their addresses in urlArray.
    void setImagesArray(const std::vector<BorImagePtr>& images);
    const std::vector<BorImagePtr>& imagesArray() const { return imagesArray_; }
    std::vector<std::string> urlArray;

    std::shared_ptr<CollectionView> collectionView;
    // The page's own viewer (nothing opens it; the grid uses the photo browser).
    std::shared_ptr<View> bgView;
    std::shared_ptr<ImageView> imgView;

    void loadView() override;
    void viewDidLoad() override;
    void leftButton() override;
    void rightButton() override {}
    void configurationNavigationController() override;
    void cancelAction();

    // Grid.
    long numberOfItemsInSection(CollectionView&, long section) override;
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& collection, IndexPath indexPath) override;
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView& collection, const std::string& kind,
                                                                              IndexPath indexPath) override;
    Size sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout&, IndexPath) override;
    EdgeInsets insetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout&, long) override;
    double minimumLineSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout&, long) override { return 10; }
    double minimumInteritemSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout&, long) override { return 0; }
    Size referenceSizeForHeaderInSection(CollectionView&, CollectionViewFlowLayout&, long) override;
    void didSelectItemAtIndexPath(CollectionView& collection, IndexPath indexPath) override;

    // Photo browser.
    ImagePtr placeholderImageForIndex(PhotoBrowser&, long index) override;
    std::string highQualityImageURLForIndex(PhotoBrowser&, long index) override;
    // The browser the last tap opened (it lives while it shows).
    std::weak_ptr<PhotoBrowser> browser;

    // The page's own viewer.
    void showBigImage(const std::string& url, IndexPath indexPath);
    void removeBigImage();
    void handlePinch(double scale);
    void panRecognizer(Point translation);

private:
    std::string pictureAddress(size_t index) const;
    std::vector<BorImagePtr> imagesArray_;
};
