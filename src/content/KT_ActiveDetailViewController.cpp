#include "content/KT_ActiveDetailViewController.h"

#include "components/StatusOverlay.h"
#include "components/WebImage.h"
#include "content/ReturnButton.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Url.h"
#include "net/NetWorkingEngine.h"
#include "net/ServiceConfig.h"
#include "ui/WeakCall.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void KT_ActiveDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    ReturnButton::install(*this, weakCall(this, &KT_ActiveDetailViewController::cancelAction));
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    ScrollView = make<::ScrollView>(view()->bounds());
    actImage = make<ImageView>(ScrollView->bounds());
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
    StatusOverlay::showInfoWithStatus("数据加载中,请稍后", this);
    auto self = selfAs<KT_ActiveDetailViewController>();
    NetWorkingEngine::make(
        [self](const Value& answer) {
            // A complete address, used as it is (not behind the picture base).
            std::string address = answer["activity"]["content"].stringValue();
            std::weak_ptr<KT_ActiveDetailViewController> weak = self;
            WebImage::setImageWithURL(self->actImage, address, nullptr, [weak](ImagePtr image, Size size) {
                auto page = weak.lock();
                if (page && image) page->posterArrived(size.width, size.height);
            });
            StatusOverlay::dismiss(self.get());
        },
        [page = StatusOverlay::Owner(this)](const NetError& error) {
            Log::f("%@", error.describe());
            StatusOverlay::dismiss(page);
        })
        ->getString(format("%@/activity/%@", ServiceConfig::serviceBase(), Url::encodePathSegment(Id)));
}

void KT_ActiveDetailViewController::posterArrived(double pictureWidth, double pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return;  // no proportions to take
    const double w = Screen::width();
    const double h = w * pictureHeight / pictureWidth;
    actImage->setFrame(Rect(0, 0, w, h));
    ScrollView->setContentSize(Size{w, h + 64});
}
