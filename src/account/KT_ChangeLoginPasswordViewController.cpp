/*
 * Builds the login-password change form: three secure input rows stacked 15 points apart, a
 * confirm button under them, and a tap anywhere that closes the keyboard. The confirm button hands
 * the three rows and the shared submission_ to PasswordChange::submit with "/userLoginPwdUpdate"
 * and its success text. Any alert button pops the page half a second later. The back button
 * dismisses this page's status overlay before popping.
 */
#include "account/KT_ChangeLoginPasswordViewController.h"

#include "account/AccountLook.h"
#include "account/PasswordChange.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "ui/AdaptiveClass.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void KT_ChangeLoginPasswordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(AccountLook::liveBackground());
    setTitle("修改登录密码");
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &KT_ChangeLoginPasswordViewController::fingerTapped)));
    loadControll();
    AccountLook::setBackButton(*this, Size{10, 17}, "return.png", weakCall(this, &KT_ChangeLoginPasswordViewController::cancelAction));
}

void KT_ChangeLoginPasswordViewController::loadControll() {
    const double W = Screen::width();
    const double H = AdaptiveClass::cellHeight(48);
    auto root = view();
    // Each row gets the shared width W - 20 and height H, has secure entry turned on, and is added
    // to the root view; each next y is chained from bottom() of the row above.
    auto row = [&](double y, const char* placeholder) {
        auto r = GroupView::initWithFrame(Rect(10, y, W - 20, H), "Input_box.png", std::string(), placeholder);
        r->textField->secureTextEntry = true;
        root->addSubview(r);
        return r;
    };
    oneView = row(15, "请输入原登录密码");
    twoView = row(bottom(oneView) + 15, "请输入8~20位新登录密码");
    threeView = row(bottom(twoView) + 15, "请再次输入新登录密码");

    auto button = AccountLook::filledButton(Rect(10, bottom(threeView) + 20, W - 20, H), "确认", AccountLook::liveAccent(),
                                            AdaptiveClass::syFontSize(16), 4);
    button->addTarget(this, "sure", weakCall(this, &KT_ChangeLoginPasswordViewController::sure));
    root->addSubview(button);
}

void KT_ChangeLoginPasswordViewController::sure() {
    PasswordChange::submit(*this, submission_, {*oneView, *twoView, *threeView}, "/userLoginPwdUpdate", "登录密码修改成功");
}

void KT_ChangeLoginPasswordViewController::alertViewClickedButtonAtIndex(AlertView&, long) {
    // The lambda holds a strong reference, so the page stays alive until the delayed pop runs even
    // if it has left the stack by then.
    auto self = std::static_pointer_cast<KT_ChangeLoginPasswordViewController>(shared_from_this());
    RunLoop::main().after(0.5, [self] {
        if (auto nav = self->navigationController()) nav->popViewControllerAnimated(true);
    });
}

void KT_ChangeLoginPasswordViewController::cancelAction() {
    // Takes down any status this page is showing before it leaves.
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void KT_ChangeLoginPasswordViewController::fingerTapped() { view()->endEditing(true); }
