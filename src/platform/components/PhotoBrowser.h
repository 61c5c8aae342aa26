#pragma once
// PhotoBrowser: a full-screen viewer for a row of pictures given by URL, one at a
// time, opened over everything on the window of the thumbnails (else the
// application's window).
//
// The opener gives the container of the thumbnails the pictures come from, the
// number of pictures, the index to start at and a delegate (held weakly), then
// calls show(). For each picture it shows, the browser asks the delegate for a
// placeholder (the thumbnail as it is now) and for the full-quality address; the
// placeholder shows until the picture arrives through the shared image cache, and
// stays when it cannot be fetched.
//
// Promises:
// - It shows the picture at currentImageIndex and a label "i/n" (counting from 1).
//   An index outside 0..imageCount-1 is brought to the nearest picture; with no
//   pictures show() does nothing.
// - showImageAtIndex moves to another picture (what a swipe does); an index out of
//   range is ignored.
// - A tap anywhere closes it: it leaves the window and is gone.
#include <memory>
#include <string>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/View.h"

class PhotoBrowser;

class PhotoBrowserDelegate {
public:
    virtual ~PhotoBrowserDelegate() = default;
    // The picture to show while the full-quality one loads (null: none).
    virtual ImagePtr placeholderImageForIndex(PhotoBrowser&, long index) = 0;
    // The full-quality picture's address ("" : show the placeholder only).
    virtual std::string highQualityImageURLForIndex(PhotoBrowser&, long index) { return ""; }
};

class PhotoBrowser : public View {
public:
    PhotoBrowser();
    void didMake() override;

    void setSourceImagesContainerView(const std::shared_ptr<View>& container) { container_ = container; }
    std::shared_ptr<View> sourceImagesContainerView() const { return container_.lock(); }
    long imageCount = 0;
    long currentImageIndex = 0;
    void setDelegate(const std::shared_ptr<PhotoBrowserDelegate>& d) { delegate_ = d; }
    std::shared_ptr<PhotoBrowserDelegate> delegate() const { return delegate_.lock(); }

    // Puts the browser over the key window at currentImageIndex.
    void show();
    bool isShowing() const { return superview() != nullptr; }
    void showImageAtIndex(long index);
    void close();

    std::shared_ptr<ImageView> imageView() const { return imageView_; }
    std::shared_ptr<Label> indexLabel() const { return indexLabel_; }
    // The address the picture on screen was asked for.
    const std::string& currentURL() const { return url_; }

    bool handleTouch() override;
    void layoutSubviews() override;
    std::string className() const override { return "PhotoBrowser"; }
    std::string stateText() const override;

private:
    void loadCurrent();
    std::weak_ptr<View> container_;
    std::weak_ptr<PhotoBrowserDelegate> delegate_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> indexLabel_;
    std::string url_;
};
using PhotoBrowserPtr = std::shared_ptr<PhotoBrowser>;
