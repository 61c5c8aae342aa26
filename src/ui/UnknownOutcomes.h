#pragma once
// What the member is told when a submission went out and its answer never came
// ("提示" / "网络异常,<act>结果未知,请稍后<where>" / "确定", Submission.h): each
// act that moves money or changes the account, by the name the member knows it
// by, and the page where its result shows. The live and the older page of an
// act tell the same.
#include "ui/Submission.h"

namespace unknownOutcome {
inline const Submission::Unknown kInvestment{"投资", "在投资记录中查看"};
inline const Submission::Unknown kWithdrawal{"提现", "在提现记录中查看"};
inline const Submission::Unknown kTopUp{"充值", "在充值记录中查看"};
inline const Submission::Unknown kBinding{"绑卡", "在账户设置中查看"};
inline const Submission::Unknown kAutoInvestment{"自动投资设置", "在自动投资中查看"};
inline const Submission::Unknown kRealName{"实名认证", "在账户设置中查看"};
inline const Submission::Unknown kTransactionPasswordSet{"交易密码设置", "在账户设置中查看"};
inline const Submission::Unknown kTransactionPasswordChange{"交易密码修改", "在账户设置中查看"};
inline const Submission::Unknown kTransactionPasswordRecovery{"找回交易密码", "在账户设置中查看"};
inline const Submission::Unknown kLoginPasswordChange{"登录密码修改", "用新密码登录查看"};
inline const Submission::Unknown kLoginPasswordRecovery{"找回登录密码", "查看手机短信"};
inline const Submission::Unknown kRegistration{"注册", "用该手机号登录查看"};
// The avatar: the purse shows the picture the service holds as soon as it says.
inline const Submission::Unknown kAvatar{"头像上传", "查看头像"};
}  // namespace unknownOutcome
