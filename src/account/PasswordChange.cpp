/*
 * Checks a three-field password form and submits it. Each check shows its own alert and returns
 * without a request. The checks run in a fixed order: all fields filled, the two new passwords
 * equal, then the length. The overlay appears only after every check has passed. The success
 * callback holds the page by reference and makes it the alert's delegate.
 */
#include "account/PasswordChange.h"

#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "net/ServiceConfig.h"

namespace PasswordChange {

void submit(ViewController& page, Submission& submission, const Form& form, const std::string& endpoint,
            const std::string& successText) {
    // This is tested before any field is read, so a second tap while a request is out shows no
    // alerts either.
    if (submission.inFlight()) return;  // one change at a time
    const std::string oldPassword = form.oldPassword.textField->text();
    const std::string newPassword = form.newPassword.textField->text();
    const std::string again = form.again.textField->text();
    if (oldPassword.empty() || newPassword.empty() || again.empty()) {
        AlertView::show("提示失败", "请填写完整的信息", nullptr, "确定");
        return;
    }
    if (newPassword != again) {
        AlertView::show("提示失败", "新密码两次输入不一致", nullptr, "确定");
        return;
    }
    // The bounds are inclusive: a length of 8 or 20 passes, while 7 or 21 fails.
    const size_t length = text::length(newPassword);
    if (length < 8 || length > 20) {
        AlertView::show("提示失败", "新密码字符长度8-20之间", nullptr, "确定");
        return;
    }
    // This overlay is shown without spinning.
    StatusOverlay::showInfoWithStatus("正在提交数据,请稍等", &page);
    // "&", "=" or "+" in a password must reach the service as typed.
    submission.get(&page,
                   format("%@%@?oldPassword=%@&newPassword=%@", ServiceConfig::serviceBase(), endpoint,
                          Url::encodeQueryValue(oldPassword), Url::encodeQueryValue(newPassword)),
                   {.success = [&page, successText](const Value&) {
                       AlertView::show("提示", successText, page.selfAs<AlertViewDelegate>(), "确定");
                   }});
}

}  // namespace PasswordChange
