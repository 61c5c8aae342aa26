#pragma once
// What the member is told when a submission went out and its answer never came
// ("提示" / "网络异常,<act>结果未知,请稍后<where>" / "确定", Submission.h): each
// act that moves money or changes the account, by the name the member knows it
// by, and the place that shows its result or, where no page shows it (the
// transaction password), what to try that tells it without harm. The live and
// the older page of an act tell the same (the older transaction-password recovery
// is a check of another kind).
#include "ui/Submission.h"

namespace unknownOutcome {
// The purse's 投资金额 opens the investment records.
inline const Submission::Unknown kInvestment{"投资", "在我的钱袋的投资金额中查看"};
inline const Submission::Unknown kWithdrawal{"提现", "在提现记录中查看"};
inline const Submission::Unknown kTopUp{"充值", "在充值记录中查看"};
inline const Submission::Unknown kBinding{"绑卡", "在账户设置中查看"};
inline const Submission::Unknown kAutoInvestment{"自动投资设置", "在自动投资中查看"};
// The older rule has fields the live page does not show: its own page shows them all.
inline const Submission::Unknown kAutoBid{"自动投标设置", "在自动投标中查看"};
// The purse's verification button shows the verified name.
inline const Submission::Unknown kRealName{"实名认证", "在我的钱袋中查看"};
// No page shows the transaction password: a wrong one is only refused, so the
// member tries the one it may be now and, refused, the one before.
inline const Submission::Unknown kTransactionPasswordSet{"交易密码设置", "使用该交易密码,如提示未设置请重新设置"};
// Set on the recovery road, where the password was set before: a retry is told
// it is set, so the member tries it and, refused, recovers it again.
inline const Submission::Unknown kTransactionPasswordReset{"交易密码设置", "使用该交易密码,如提示错误请重新获取验证码找回"};
inline const Submission::Unknown kTransactionPasswordChange{"交易密码修改", "使用新交易密码,如提示错误请用原交易密码"};
inline const Submission::Unknown kTransactionPasswordRecovery{"找回交易密码", "使用新交易密码,如提示错误请重新获取验证码找回"};
// The older recovery only checks the login password and the code, which may be
// spent now: a new code, and the check again.
inline const Submission::Unknown kTransactionPasswordCheck{"找回交易密码", "重新获取短信验证码再试"};
inline const Submission::Unknown kLoginPasswordChange{"登录密码修改", "用新密码登录查看"};
inline const Submission::Unknown kLoginPasswordRecovery{"找回登录密码", "查看手机短信"};
inline const Submission::Unknown kRegistration{"注册", "用该手机号登录查看"};
// The avatar: the purse shows the picture the service holds as soon as it says.
inline const Submission::Unknown kAvatar{"头像上传", "查看头像"};
}  // namespace unknownOutcome
