#pragma once
// Pieces the wallet's record lists share: the back button they put on the left
// of the navigation bar, the grey two-caption section header of the repayment
// and own-investment lists, and the bar look of a list opened from a push.
#include <functional>
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "uikit/Button.h"
#include "uikit/View.h"

class NavigationBar;
class Pager;
class ViewController;

namespace RecordListParts {
// A 10 x 17 system button with the background picture "return.png".
std::shared_ptr<Button> backButton(const void* target, std::function<void()> action);
// (0, 0, W, scaled 50), background (245,245,245), the two captions in (102,102,102).
std::shared_ptr<View> sectionHeader(const std::string& left, const std::string& right);
// Background "Top_Article.png" and a bold white title of 17.
void applyPushedBarLook(NavigationBar& bar);

// The rows of a list, as loadEnvelopedPage reaches them.
struct Rows {
    std::function<void()> clear;
    std::function<void(const Value& entry)> append;  // one entry of the answer's list
    std::function<size_t()> count;
    size_t fullPage = 10;
};
// A page of a record list whose answers carry the envelope (the fund and the
// investment records): the overlay "数据加载中" of `page`, the GET of `url`
// and its answer through `pager`. A later load's answer is dropped; a pull-down
// empties the rows first; a refusal is shown ("提示" / "rmg" / "取消" "确定")
// and ends the load; otherwise each entry of answer[listKey] is appended. The
// page stays alive until the answer.
void loadEnvelopedPage(ViewController& page, Pager& pager, long long number, const std::string& url,
                       const std::string& listKey, Rows rows);
}  // namespace RecordListParts
