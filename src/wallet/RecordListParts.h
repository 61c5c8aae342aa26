#pragma once
// Pieces the wallet's record lists share: the grey two-caption section header of the repayment
// and own-investment lists, the bar look of a list opened from a push, and the
// alert of a refused page. Their loads go through the kit (Pager::request).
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

// The request of a page of a list (for Pager::request): the entries of
// answer[listKey], each made by Record::initWithDictionary, go into `rows` (the
// page's own: the pager holds the page while its load is out); a page of
// `fullPage` entries is full. The caller adds the overlay and the refusal.
template <typename Record, typename Row>
Pager::Request listRequest(std::string url, std::string listKey, std::vector<Row>& rows, size_t fullPage) {
    Pager::Request request;
    request.url = std::move(url);
    request.clear = [&rows] { rows.clear(); };
    request.append = [&rows, listKey = std::move(listKey)](const Value& answer) {
        const auto& list = answer[listKey].elements();
        for (const auto& entry : list) rows.push_back(Record::initWithDictionary(entry));
        return list.size();
    };
    request.rows = [&rows] { return rows.size(); };
    request.fullPage = fullPage;
    return request;
}

// The same for the lists that tell a refusal with "取消" and "确定" under the spinning overlay "数据加载中".
template <typename Record, typename Row>
Pager::Request toldListRequest(std::string url, std::string listKey, std::vector<Row>& rows, size_t fullPage) {
    Pager::Request request = listRequest<Record>(std::move(url), std::move(listKey), rows, fullPage);
    request.overlay = "数据加载中";
    request.overlaySpins = true;
    request.refusal = Refusal::ToldWithCancel;
    return request;
}
}  // namespace RecordListParts
