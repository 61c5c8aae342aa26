#pragma once
// AboutUsController: the list "关于我们" (channel "app_user_hand"), keeping
// the service's dictionaries as they come. The article page it opens gets the
// title "关于我们" (its own title, which its navigation item takes over).
#include "content/ContentListController.h"

class AboutUsController : public ContentListController {
protected:
    std::string listTitle() const override { return "关于我们"; }
    std::string channel() const override { return "app_user_hand"; }
    void titleArticlePage(GeneralViewController& page) const override { page.setTitle("关于我们"); }
};
