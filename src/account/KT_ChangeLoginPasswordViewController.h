#pragma once
// "修改登录密码": the current login password and the new one twice, checked and
// sent as every password change is (PasswordChangePage, "/userLoginPwdUpdate",
// "登录密码修改成功"); the session goes on unchanged.
#include "account/PasswordChangePage.h"
#include "ui/UnknownOutcomes.h"

class KT_ChangeLoginPasswordViewController : public PasswordChangePage {
public:
    KT_ChangeLoginPasswordViewController()
        : PasswordChangePage({.title = "修改登录密码",
                              .rows = {{"请输入原登录密码"}, {"请输入8~20位新登录密码"}, {"请再次输入新登录密码"}},
                              .confirmSelector = "sure",
                              .endpoint = "/userLoginPwdUpdate",
                              .successText = "登录密码修改成功",
                              .unknown = unknownOutcome::kLoginPasswordChange}) {}

    // Made again after an outcome not known (FreshForm.h): nothing to hand on.
    std::shared_ptr<ViewController> anew() const override { return make<KT_ChangeLoginPasswordViewController>(); }

    void sure() { submit(); }
};
