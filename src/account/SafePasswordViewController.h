#pragma once
// The older set-transaction-password page "交易密码" (opened only by older
// pages): the new transaction password typed twice, at least 8 characters, sent
// alone as a form POST, one at a time (a failed transport is told). Its back button returns to the root of the stack and
// forgets "bank" when an opener stored "bank" = 1 before opening it; otherwise it
// pops one page.
#include "account/PasswordChangePage.h"
#include "ui/UnknownOutcomes.h"

class SafePasswordViewController : public PasswordChangePage {
public:
    // Where the member comes from: a first setting (a page that needs the
    // password), or the recovery, where one is set already.
    enum class Road { FirstSetting, Recovery };
    explicit SafePasswordViewController(Road road = Road::FirstSetting)
        : PasswordChangePage({.title = "交易密码",
                              .rows = {{"请输入交易密码", "lock.png"}, {"请重复交易密码", "lock.png"}},
                              .confirmSelector = "changePassword",
                              .endpoint = "/userSafePwdUpdate",
                              .successText = "交易密码设置成功",
                              .unknown = road == Road::Recovery ? unknownOutcome::kTransactionPasswordReset
                                                                : unknownOutcome::kTransactionPasswordSet,
                              .changes = Figures::Account,
                              .look = Look::Older,
                              .confirmTitle = "设置",
                              .overlay = "数据正在提交,请稍后",
                              .overlaySpins = true}),
          road_(road) {}

    // Made again after an outcome not known (FreshForm.h): on the same road.
    std::shared_ptr<ViewController> anew() const override { return make<SafePasswordViewController>(road_); }

    void cancelAction() override;
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

protected:
    bool check() override;

private:
    Road road_;
};
