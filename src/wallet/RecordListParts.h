#pragma once
// Pieces the wallet's record lists share: the grey two-caption section header of the repayment
// and own-investment lists, the bar look of a list opened from a push, and the
// alert of a refused page. Their loads go through the kit (Pager::request, with
// the rows of ui/ListRequest.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "ui/Pager.h"
#include "uikit/Button.h"
#include "uikit/View.h"

class NavigationBar;

namespace RecordListParts {
// (0, 0, W, scaled 50), background (245,245,245), the two captions in (102,102,102).
std::shared_ptr<View> sectionHeader(const std::string& left, const std::string& right);
// Background "Top_Article.png" and a bold white title of 17.
void applyPushedBarLook(NavigationBar& bar);

}  // namespace RecordListParts
