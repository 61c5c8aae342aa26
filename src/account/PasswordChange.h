#pragma once
// The live password-change forms ("修改登录密码", "修改交易密码") share their
// checks and their submission: the old password, the new one and the new one
// again, all three filled ("请填写完整的信息"), the two new ones equal
// ("新密码两次输入不一致"), 8 to 20 characters long ("新密码字符长度8-20之间");
// then the overlay "正在提交数据,请稍等", shown before the request is made, and
// one GET of `endpoint` with both passwords percent-encoded in its query. A
// success is confirmed in an alert whose delegate is the page; a refusal
// ("提示" / "rmg" / "确定"), the in-flight rule and a failed transport are the
// submission's.
#include <memory>
#include <string>

#include "ui/GroupView.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

namespace PasswordChange {
struct Form {
    GroupView& oldPassword;
    GroupView& newPassword;
    GroupView& again;
};
// Checks the form and submits it; does nothing while `submission` is in flight.
void submit(ViewController& page, Submission& submission, const Form& form, const std::string& endpoint,
            const std::string& successText);
}  // namespace PasswordChange
