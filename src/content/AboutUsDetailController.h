#pragma once
// AboutUsDetailController: the older about-us page: one article, its id a
// number. It sets no navigation title: the one its opener gave stays. See
// OlderArticleController.
#include <string>

#include "content/OlderArticleController.h"

class AboutUsDetailController : public OlderArticleController {
public:
    void setID(long long id) { ID = Value(id); }

protected:
    std::string pageTitle() const override { return ""; }
};
