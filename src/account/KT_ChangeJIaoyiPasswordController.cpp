#include "account/KT_ChangeJIaoyiPasswordController.h"

#include "account/AccountLook.h"
#include "account/KT_ForgotPasswordViewController.h"
#include "account/PasswordChange.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "ui/AdaptiveClass.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void KT_ChangeJIaoyiPasswordController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(AccountLook::liveBackground());
    setTitle("修改交易密码");
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &KT_ChangeJIaoyiPasswordController::fingerTapped)));
    loadControll();
    AccountLook::setBackButton(*this, Size{10, 17}, "return.png", weakCall(this, &KT_ChangeJIaoyiPasswordController::cancelAction));
}

void KT_ChangeJIaoyiPasswordController::loadControll() {
    const double W = Screen::width();
    const double H = AdaptiveClass::cellHeight(48);
    auto root = view();
    auto row = [&](double y, const char* placeholder) {
        auto r = GroupView::initWithFrame(Rect(10, y, W - 20, H), "Input_box.png", std::string(), placeholder);
        r->textField->secureTextEntry = true;
        root->addSubview(r);
        return r;
    };
    oneView = row(15, "请输入原交易密码");
    twoView = row(bottom(oneView) + 15, "请输入8~20位新交易密码");
    threeView = row(bottom(twoView) + 15, "请再次输入新交易密码");

    auto sure = AccountLook::filledButton(Rect(10, bottom(threeView) + 20, W - 20, H), "确认", AccountLook::liveAccent(),
                                          AdaptiveClass::syFontSize(16), 4);
    sure->addTarget(this, "queren", weakCall(this, &KT_ChangeJIaoyiPasswordController::queren));
    root->addSubview(sure);

    auto forgot = make<Button>(Rect(10, bottom(sure) + 8, W - 20, H), ButtonType::System);
    forgot->setTitle("忘记交易密码");
    forgot->setTitleColor(Color::rgb(102, 102, 102));
    forgot->titleLabel()->setFont(AdaptiveClass::syFontSize(16));
    forgot->addTarget(this, "forgotPassword", weakCall(this, &KT_ChangeJIaoyiPasswordController::forgotPassword));
    root->addSubview(forgot);
}

void KT_ChangeJIaoyiPasswordController::queren() {
    PasswordChange::submit(*this, submission_, {*oneView, *twoView, *threeView}, "/userSafePwdUpdate", "交易密码修改成功");
}

void KT_ChangeJIaoyiPasswordController::alertViewClickedButtonAtIndex(AlertView&, long) {
    auto self = std::static_pointer_cast<KT_ChangeJIaoyiPasswordController>(shared_from_this());
    RunLoop::main().after(0.5, [self] {
        if (auto nav = self->navigationController()) nav->popViewControllerAnimated(true);
    });
}

void KT_ChangeJIaoyiPasswordController::forgotPassword() {
    if (auto nav = navigationController()) nav->pushViewController(make<KT_ForgotPasswordViewController>(), true);
}

void KT_ChangeJIaoyiPasswordController::cancelAction() {
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void KT_ChangeJIaoyiPasswordController::fingerTapped() { view()->endEditing(true); }
