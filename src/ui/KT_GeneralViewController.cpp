/*
 * Provides the base page's default set-up hooks. viewDidLoad runs them in a fixed order, and both
 * bar-button hooks build their button through noticeButton. The navigation-bar hooks restyle the
 * bar of the enclosing navigation controller.
 */
#include "ui/KT_GeneralViewController.h"

#include "uikit/Button.h"
#include "uikit/NavigationController.h"

void KT_GeneralViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // initializeData runs before loadNewData, so state a subclass sets up there exists before its
    // first request is built.
    initializeData();
    loadNewData();
    leftButton();
    rightButton();
    configurationNavigationController();
    configurationRefreshing();
}

std::shared_ptr<Button> KT_GeneralViewController::noticeButton(Rect frame, const std::string& backgroundImageName) {
    auto button = make<Button>(frame, ButtonType::System);
    button->setBackgroundImage(Image::named(backgroundImageName));
    // The action holds the page only weakly, so a button kept by the bar does not keep the page
    // alive. Once the page is gone, a tap does nothing.
    std::weak_ptr<KT_GeneralViewController> weak = weakAs<KT_GeneralViewController>();
    button->addTarget(this, "notice:", [weak](Control& sender) {
        if (auto self = weak.lock()) self->notice(sender);
    });
    return button;
}

void KT_GeneralViewController::leftButton() {
    navigationItem().leftBarButtonItem = make<BarButtonItem>(noticeButton(Rect(0, 0, 13, 21), "Arrow.png"));
}

void KT_GeneralViewController::rightButton() {
    navigationItem().rightBarButtonItem = make<BarButtonItem>(noticeButton(Rect(0, 0, 20, 20), "icontubiao.png"));
}

std::shared_ptr<NavigationBar> KT_GeneralViewController::applyLiveBarLook() {
    auto nav = navigationController();
    if (!nav) return nullptr;
    auto bar = nav->navigationBar();
    bar->backgroundImage = Image::named("Top_Article.png");
    bar->titleFont = Font::boldSystem(17);
    bar->titleColor = Color::white();
    return bar;
}

void KT_GeneralViewController::configurationNavigationController() {
    auto nav = navigationController();
    // A page shown outside a navigation controller leaves the bar as it is, since there is no bar
    // to style.
    if (!nav) return;
    auto bar = nav->navigationBar();
    bar->backgroundImage = Image::named("daohanglan.png");
    bar->titleFont = Font::system(17);
    bar->titleColor = Color::rgb(255, 127, 0, 1);
}
