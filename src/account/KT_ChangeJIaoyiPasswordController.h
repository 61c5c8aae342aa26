#pragma once
// "修改交易密码": the current transaction password and the new one twice, checked
// and sent as every password change is (PasswordChangePage, "/userSafePwdUpdate",
// "交易密码修改成功"). Under "确认", the link "忘记交易密码" opens the recovery page.
#include "account/PasswordChangePage.h"
#include "ui/UnknownOutcomes.h"

class KT_ChangeJIaoyiPasswordController : public PasswordChangePage {
public:
    KT_ChangeJIaoyiPasswordController()
        : PasswordChangePage({.title = "修改交易密码",
                              .rows = {{"请输入原交易密码"}, {"请输入8~20位新交易密码"}, {"请再次输入新交易密码"}},
                              .confirmSelector = "queren",
                              .endpoint = "/userSafePwdUpdate",
                              .successText = "交易密码修改成功",
                              .unknown = unknownOutcome::kTransactionPasswordChange}) {}

    // Made again after an outcome not known (FreshForm.h): nothing to hand on.
    std::shared_ptr<ViewController> anew() const override { return make<KT_ChangeJIaoyiPasswordController>(); }

    void loadControll() override;
    void queren() { submit(); }
    void forgotPassword();
};
