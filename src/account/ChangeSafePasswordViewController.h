#pragma once
// The older transaction-password page "修改交易密码" (no page opens it): the
// current password and the new one twice, sent as a form POST under a spinner,
// one at a time (a failed transport is told).
// It compares only the two new passwords (and empties both when they differ);
// a success alert's button pops the page. Its link "忘记交易密码?" opens the
// older recovery page and hands on `phoneNumber`.
#include <string>

#include "account/PasswordChangePage.h"
#include "ui/UnknownOutcomes.h"

class ChangeSafePasswordViewController : public PasswordChangePage {
public:
    ChangeSafePasswordViewController()
        : PasswordChangePage({.title = "修改交易密码",
                              .rows = {{"请输入原始密码", "", "fa-key"}, {"请输入交易密码", "lock.png"}, {"请重复交易密码", "lock.png"}},
                              .confirmSelector = "changePassword",
                              .endpoint = "/userSafePwdUpdate",
                              .successText = "交易密码修改成功",
                              .unknown = unknownOutcome::kTransactionPasswordChange,
                              .look = Look::Older,
                              .confirmTitle = "修改",
                              .confirmColor = Color::rgb(252, 252, 252),
                              .overlay = "数据正在提交,请稍后",
                              .overlaySpins = true}) {}

    // Made again after an outcome not known (FreshForm.h), with the phone it was
    // handed (the recovery it offers sends the code there).
    std::shared_ptr<ViewController> anew() const override {
        auto page = make<ChangeSafePasswordViewController>();
        page->setPhoneNumber(phoneNumber);
        return page;
    }

    // The user's phone number, set by an opener before the push.
    void setPhoneNumber(const std::string& phone) { phoneNumber = phone; }
    std::string phoneNumber;

    void loadControll() override;
    void forgetPassword();
    void cancelAction() override;
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

protected:
    bool check() override { return newOnesMatch(); }
};
