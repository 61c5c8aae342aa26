#include "account/KT_ChangeLoginPasswordViewController.h"

#include "account/AccountLook.h"
#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "net/NetWorkingEngine.h"
#include "net/ServiceConfig.h"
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
    if (submitting_) return;  // one change at a time
    const std::string oldPassword = oneView->textField->text();
    const std::string newPassword = twoView->textField->text();
    const std::string again = threeView->textField->text();
    if (oldPassword.empty() || newPassword.empty() || again.empty()) {
        AlertView::show("提示失败", "请填写完整的信息", nullptr, "确定");
        return;
    }
    if (newPassword != again) {
        AlertView::show("提示失败", "新密码两次输入不一致", nullptr, "确定");
        return;
    }
    const size_t length = text::length(newPassword);
    if (length < 8 || length > 20) {
        AlertView::show("提示失败", "新密码字符长度8-20之间", nullptr, "确定");
        return;
    }
    StatusOverlay::showInfoWithStatus("正在提交数据,请稍等", this);
    submitting_ = true;
    auto self = std::static_pointer_cast<KT_ChangeLoginPasswordViewController>(shared_from_this());
    auto engine = NetWorkingEngine::make(
        [self](const Value& answer) {
            self->submitting_ = false;
            if (AccountLook::succeeded(answer)) {
                AlertView::show("提示", "登录密码修改成功", self->selfAs<AlertViewDelegate>(), "确定");
            } else {
                AccountLook::showRefusal(answer, false);
            }
            StatusOverlay::dismiss(self.get());
        },
        [self](const NetError& error) {
            self->submitting_ = false;
            Log::f("%@", error.describe());
            StatusOverlay::dismiss(self.get());
            AccountLook::showTransportFailure();
        });
    // "&", "=" or "+" in a password must reach the service as typed.
    engine->getString(format("%@/userLoginPwdUpdate?oldPassword=%@&newPassword=%@", ServiceConfig::serviceBase(),
                             Url::encodeQueryValue(oldPassword), Url::encodeQueryValue(newPassword)));
}

void KT_ChangeLoginPasswordViewController::alertViewClickedButtonAtIndex(AlertView&, long) {
    auto self = std::static_pointer_cast<KT_ChangeLoginPasswordViewController>(shared_from_this());
    RunLoop::main().after(0.5, [self] {
        if (auto nav = self->navigationController()) nav->popViewControllerAnimated(true);
    });
}

void KT_ChangeLoginPasswordViewController::cancelAction() {
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void KT_ChangeLoginPasswordViewController::fingerTapped() { view()->endEditing(true); }
