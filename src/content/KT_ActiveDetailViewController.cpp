/*
 * Builds the activity page and loads its poster. viewDidLoad puts a scroll view filling the page
 * into the view, with the poster's image view inside it, and then calls loadData. loadData needs
 * actImage to exist already, because the answer's handler passes the poster address straight to
 * it. It fetches the activity by Id and loads the picture from the answer's "activity"/"content".
 * When the picture arrives, posterArrived gives the image the screen width and sets the scroll
 * content to match.
 */
#include "content/KT_ActiveDetailViewController.h"

#include "components/WebImage.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Url.h"
#include "net/ServiceConfig.h"
#include "ui/BackButton.h"
#include "ui/WeakCall.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void KT_ActiveDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    BackButton::install(*this, weakCall(this, &KT_ActiveDetailViewController::cancelAction));
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    // "ScrollView" names both the member and the type, so the type is qualified with :: to reach
    // the class and not the member.
    ScrollView = make<::ScrollView>(view()->bounds());
    // As large as the page's view, also once the page is laid out below its bar.
    ScrollView->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;
    // The image starts at the scroll view's size and keeps it until posterArrived gives it the
    // picture's proportions.
    actImage = make<ImageView>(ScrollView->bounds());
    actImage->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;
    actImage->setUserInteractionEnabled(true);
    ScrollView->addSubview(actImage);
    view()->addSubview(ScrollView);
    loadData();
}

void KT_ActiveDetailViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void KT_ActiveDetailViewController::loadData() {
    if (Id.empty()) {
        Log::line("KT_ActiveDetailViewController: no activity id to load");
        return;
    }
    // The id is encoded as a single path segment, so a slash in it cannot split the address.
    activity_.start(this, {.url = format("%@/activity/%@", ServiceConfig::serviceBase(), Url::encodePathSegment(Id)),
                           .overlay = "数据加载中,请稍后",
                           .readsEnvelope = false,
                           .received = [this](const Value& answer) { loadPoster(answer["activity"]["content"].stringValue()); }});
}

void KT_ActiveDetailViewController::loadPoster(const std::string& address) {
    // A complete address, used as it is (not behind the picture base).
    WebImage::setImageWithURL(actImage, address, nullptr,
                              [weak = weakAs<KT_ActiveDetailViewController>()](ImagePtr image, Size size) {
                                  auto page = weak.lock();
                                  // A failed load brings no image, and then the page keeps its
                                  // first layout.
                                  if (page && image) page->posterArrived(size.width, size.height);
                              });
}

void KT_ActiveDetailViewController::posterArrived(double pictureWidth, double pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return;  // no proportions to take
    const double w = Screen::width();
    // The height follows the picture's proportions at the screen width: a 750 by 1500 picture on a
    // 375-wide screen gives h = 375 * 1500 / 750 = 750.
    const double h = w * pictureHeight / pictureWidth;
    actImage->setFrame(Rect(0, 0, w, h));
    // With the numbers above, the content size becomes 375 by 814, which is 64 points beyond the
    // picture.
    ScrollView->setContentSize(Size{w, h + 64});
}
