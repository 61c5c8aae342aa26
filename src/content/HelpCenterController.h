#pragma once
// HelpCenterController: the list "帮助中心" (channel "app_help_center"),
// keeping the service's dictionaries as they come. Its rows also carry the
// platform's disclosure indicator. The article page it opens gets the title
// "帮助中心" (its own title, which its navigation item takes over).
#include "content/ContentListController.h"

class HelpCenterController : public ContentListController {
protected:
    std::string listTitle() const override { return "帮助中心"; }
    std::string channel() const override { return "app_help_center"; }
    TableViewCellAccessoryType rowAccessory() const override { return TableViewCellAccessoryType::DisclosureIndicator; }
    void titleArticlePage(GeneralViewController& page) const override { page.setTitle("帮助中心"); }
};
