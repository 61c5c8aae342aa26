#pragma once
// The older login-password page "登录密码" (no page opens it): the current
// password and the new one twice, sent as a form POST, one at a time (a failed
// transport is told). It refuses only an empty
// current password and new passwords that differ (and then empties both new
// rows); a success alert's button returns to the root of the stack.
#include "account/PasswordChangePage.h"
#include "ui/UnknownOutcomes.h"

class SetLoginPasswordViewController : public PasswordChangePage {
public:
    SetLoginPasswordViewController()
        : PasswordChangePage({.title = "登录密码",
                              .rows = {{"请输入原登录密码", "", "fa-key"}, {"请输入新登录密码", "lock.png"}, {"请重复新登录密码", "lock.png"}},
                              .confirmSelector = "changePassword",
                              .endpoint = "/userLoginPwdUpdate",
                              .successText = "登录密码修改成功",
                              .unknown = unknownOutcome::kLoginPasswordChange,
                              .look = Look::Older,
                              .confirmTitle = "修改",
                              .overlay = ""}) {}

    // Made again after an outcome not known (FreshForm.h): nothing to hand on.
    std::shared_ptr<ViewController> anew() const override { return make<SetLoginPasswordViewController>(); }

    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

protected:
    bool check() override;
};
