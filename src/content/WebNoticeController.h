#pragma once
// WebNoticeController: the notice list "消息公告" (channel "app_site_notice").
// It keeps its items as WebModel records; the article page it opens gets the
// title "消息公告" on its navigation item.
#include <vector>

#include "content/ContentListController.h"
#include "content/WebModel.h"

class WebNoticeController : public ContentListController {
public:
    std::vector<WebModel> notices;

protected:
    std::string listTitle() const override { return "消息公告"; }
    std::string channel() const override { return "app_site_notice"; }
    void titleArticlePage(GeneralViewController& page) const override { page.navigationItem().title = "消息公告"; }
    void clearItems() override { notices.clear(); }
    void appendItem(const Value& item) override { notices.push_back(WebModel::fromItem(item)); }
    long itemCount() const override { return (long)notices.size(); }
    std::string itemTitle(size_t index) const override { return notices[index].name; }
    std::string itemId(size_t index) const override { return notices[index].ID; }
};
