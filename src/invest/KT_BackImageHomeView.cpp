/*
 * Builds the pop-up picture notice. didMake lays a tappable picture area and a close button on the
 * backdrop. setDic stores the answer and loads its picture from the picture base.
 * TiaozhuanActivity reads "typeTarget" and pushes the linked page, then removes the notice. Both
 * button handlers hold the view only weakly, so the buttons do not keep it alive.
 */
#include "invest/KT_BackImageHomeView.h"

#include "content/GeneralViewController.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "invest/HomeTarget.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/AdaptiveClass.h"
#include "uikit/Screen.h"

KT_BackImageHomeView::KT_BackImageHomeView(Rect frame) : ImageView(frame) {}

void KT_BackImageHomeView::didMake() {
    ImageView::didMake();
    using A = AdaptiveClass;
    // The backdrop and the picture area both turn on interaction so that the buttons inside them
    // can receive taps.
    setUserInteractionEnabled(true);
    double w = Screen::width();
    double h = Screen::height();

    // The picture area is inset by a scaled 30 on each side, starts a scaled 200 from the top and
    // is a scaled 200 high.
    ImageButtonView = make<ImageView>(Rect(A::cellHeight(30), A::cellHeight(200), w - A::cellHeight(60), A::cellHeight(200)));
    ImageButtonView->setUserInteractionEnabled(true);
    addSubview(ImageButtonView);

    std::weak_ptr<KT_BackImageHomeView> weak = std::static_pointer_cast<KT_BackImageHomeView>(shared_from_this());
    ImageButton = make<Button>(ImageButtonView->bounds(), ButtonType::System);
    ImageButton->addTarget(this, "TiaozhuanActivity", [weak](Control&) {
        if (auto self = weak.lock()) self->TiaozhuanActivity();
    });
    ImageButtonView->addSubview(ImageButton);

    // The close area: a plain "关闭" over the backdrop's close mark.
    closeButton_ = make<Button>(Rect(w / 2 - A::cellHeight(33.3), h - A::cellHeight(166.6), A::cellHeight(66.6), A::cellHeight(66.6)),
                                ButtonType::System);
    closeButton_->setTitle("关闭");
    closeButton_->setTitleColor(Color::white());
    closeButton_->addTarget(this, "removeFromView", [weak](Control&) {
        if (auto self = weak.lock()) self->removeFromView();
    });
    addSubview(closeButton_);
}

void KT_BackImageHomeView::setDic(const Value& answer) {
    dic_ = answer;
    ImageButtonView->setImageWithURL(format("%@%@", ServiceConfig::pictureBase(), answer["imageUrl"].stringValue()));
}

void KT_BackImageHomeView::TiaozhuanActivity() {
    // A strong reference keeps the view alive to the end of the method, since removeFromSuperview
    // at the end may drop its last owner.
    auto keep = shared_from_this();
    HomeTarget target = HomeTarget::parse(dic_["typeTarget"].stringValue());
    auto nav = currentNavigationController();
    if (target.kind != HomeTarget::Kind::None && nav) {
        auto page = make<GeneralViewController>();
        page->hidesBottomBarWhenPushed = true;
        page->setTitle(target.kind == HomeTarget::Kind::Activity ? "活动中心" : "内容详情");
        page->setID(target.id);
        nav->pushViewController(page, true);
        Log::f("%@ id %@", target.kind == HomeTarget::Kind::Activity ? "activity" : "article", target.id);
    }
    // The flag is stored even when the target opens nothing or the navigation controller is gone.
    Defaults::standard().setObject("Yes", SessionKey::ImageClick);
    Defaults::standard().synchronize();
    removeFromSuperview();
}

void KT_BackImageHomeView::removeFromView() { removeFromSuperview(); }
