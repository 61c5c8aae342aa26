#include "account/PasswordChangePage.h"

#include "account/AccountLook.h"
#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void PasswordChangePage::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(AccountLook::liveBackground());
    setTitle(form_.title);
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &PasswordChangePage::fingerTapped)));
    loadControll();
    AccountLook::setBackButton(*this, Size{10, 17}, "return.png", weakCall(this, &PasswordChangePage::cancelAction));
}

void PasswordChangePage::loadControll() {
    const double W = Screen::width();
    const double H = AdaptiveClass::cellHeight(48);
    auto root = view();
    auto row = [&](double y, const std::string& placeholder) {
        auto r = GroupView::initWithFrame(Rect(10, y, W - 20, H), "Input_box.png", std::string(), placeholder);
        r->textField->secureTextEntry = true;
        root->addSubview(r);
        return r;
    };
    oneView = row(15, form_.oldPlaceholder);
    twoView = row(bottom(oneView) + 15, form_.newPlaceholder);
    threeView = row(bottom(twoView) + 15, form_.againPlaceholder);

    confirm_ = AccountLook::filledButton(Rect(10, bottom(threeView) + 20, W - 20, H), "确认", AccountLook::liveAccent(),
                                         AdaptiveClass::syFontSize(16), 4);
    confirm_->addTarget(this, form_.confirmSelector, weakCall(this, &PasswordChangePage::submit));
    root->addSubview(confirm_);
}

void PasswordChangePage::submit() {
    if (submission_.inFlight()) return;  // one change at a time
    const std::string oldPassword = oneView->textField->text();
    const std::string newPassword = twoView->textField->text();
    const std::string again = threeView->textField->text();
    if (!checkFilled({oldPassword, newPassword, again})) return;
    if (newPassword != again) {
        AlertView::show("提示失败", "新密码两次输入不一致", nullptr, "确定");
        return;
    }
    if (!checkLength(newPassword)) return;
    StatusOverlay::showInfoWithStatus("正在提交数据,请稍等", this);
    // "&", "=" or "+" in a password must reach the service as typed.
    submission_.get(this,
                    format("%@%@?oldPassword=%@&newPassword=%@", ServiceConfig::serviceBase(), form_.endpoint,
                           Url::encodeQueryValue(oldPassword), Url::encodeQueryValue(newPassword)),
                    {.success = [this](const Value&) {
                        AlertView::show("提示", form_.successText, selfAs<AlertViewDelegate>(), "确定");
                    },
                     .unknown = form_.unknown});
}

bool PasswordChangePage::checkFilled(std::initializer_list<std::string> texts) {
    for (const auto& text : texts) {
        if (!text.empty()) continue;
        AlertView::show("提示失败", "请填写完整的信息", nullptr, "确定");
        return false;
    }
    return true;
}

bool PasswordChangePage::checkLength(const std::string& newPassword) {
    const size_t length = text::length(newPassword);
    if (length >= 8 && length <= 20) return true;
    AlertView::show("提示失败", "新密码字符长度8-20之间", nullptr, "确定");
    return false;
}

void PasswordChangePage::alertViewClickedButtonAtIndex(AlertView&, long) {
    auto self = std::static_pointer_cast<PasswordChangePage>(shared_from_this());
    RunLoop::main().after(0.5, [self] {
        if (auto nav = self->navigationController()) nav->popViewControllerAnimated(true);
    });
}

void PasswordChangePage::cancelAction() {
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void PasswordChangePage::fingerTapped() { view()->endEditing(true); }
