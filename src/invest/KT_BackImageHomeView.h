#pragma once
// The home page's pop-up notice: a picture linking to an activity or an article,
// laid over the whole window (tab bar included) on a full-screen backdrop.
//
// A tap on the picture opens the linked page on the home page's navigation
// controller (an activity target as the article page titled "活动中心", an
// article target as the one titled "内容详情"; a target naming neither, or
// lacking its id, opens nothing), stores "Yes" under "imageClick" and takes the
// notice away. The close button only takes it away: the home page shows it again
// the next time it appears.
#include <memory>

#include "foundation/Value.h"
#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/NavigationController.h"

class KT_BackImageHomeView : public ImageView {
public:
    explicit KT_BackImageHomeView(Rect frame);
    void didMake() override;

    // The whole answer of the pop-up request; loads its picture.
    void setDic(const Value& answer);
    const Value& dic() const { return dic_; }
    void setCurrentNavigationController(const std::shared_ptr<NavigationController>& nav) { currentNavigationController_ = nav; }
    std::shared_ptr<NavigationController> currentNavigationController() const { return currentNavigationController_.lock(); }

    void TiaozhuanActivity();
    void removeFromView();

    std::shared_ptr<ImageView> ImageButtonView;
    std::shared_ptr<Button> ImageButton;
    std::shared_ptr<Button> closeButton() const { return closeButton_; }

    std::string className() const override { return "KT_BackImageHomeView"; }

private:
    Value dic_;
    // The home page owns this view: a strong reference back would keep both alive.
    std::weak_ptr<NavigationController> currentNavigationController_;
    std::shared_ptr<Button> closeButton_;
};
