#include "account/AccountLook.h"

#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "uikit/Window.h"

namespace AccountLook {
Color liveBackground() { return Color::rgb(245, 245, 245); }
Color liveAccent() { return Color::rgb(255, 127, 0); }
Color olderBackground() { return Color::rgb(238, 238, 238); }
Color olderAccent() { return Color::rgb(253, 124, 26); }

std::shared_ptr<Button> setBackButton(ViewController& page, Size size, const std::string& imageName,
                                      std::function<void()> action) {
    auto back = make<Button>(Rect(0, 0, size.width, size.height), ButtonType::System);
    back->setBackgroundImage(Image::named(imageName));
    back->addTarget(&page, "cancelAction:", [action = std::move(action)](Control&) {
        if (action) action();
    });
    page.navigationItem().leftBarButtonItem = make<BarButtonItem>(back);
    return back;
}

std::shared_ptr<Button> filledButton(Rect frame, const std::string& title, Color background, Font font,
                                     double cornerRadius) {
    auto button = make<Button>(frame, ButtonType::System);
    button->setTitle(title);
    button->setTintColor(Color::white());
    button->setTitleColor(Color::white());
    button->setBackgroundColor(background);
    button->titleLabel()->setFont(font);
    button->layer().cornerRadius = cornerRadius;
    return button;
}

void replaceRootWithPurseTab() {
    auto delegate = AppDelegate::current();
    auto window = delegate ? delegate->window : nullptr;
    if (!window) return;
    auto tabs = KT_MyTabBarController::create();
    tabs->setSelectedIndex(2);
    window->setRootViewController(tabs);
}

}  // namespace AccountLook
