#pragma once
// LoadText: what a row or a button shows whose text depends on loads that have
// not come. Until every one of them came the page shows nothing definite (a
// verified member is never told "未认证" because the record is still on the
// way): while one is out, `pending` (a neutral text of the page, often empty);
// after one failed or was refused, kFailed, and a tap on the row or button asks
// for it again through PageLoad::ready() (which tells how it ended).
//
//   if (auto unknown = LoadText::unknown({&user_}, "")) label->setText(*unknown);
//   else label->setText(status == 1 ? "已认证" : "未认证");
#include <initializer_list>
#include <optional>
#include <string>

#include "ui/PageLoad.h"

namespace LoadText {

// The text of a failed load: a tap asks again.
inline constexpr const char* kFailed = "加载失败,点击重新加载";

// Nothing when every load brought its data (also an earlier answer, while a
// later load is out or failed: the page writes what they say); otherwise the
// neutral text: kFailed when one failed or was refused, else `pending`.
std::optional<std::string> unknown(std::initializer_list<const PageLoad*> loads, const std::string& pending);

}  // namespace LoadText
