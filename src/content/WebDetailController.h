#pragma once
// WebDetailController: the older notice page "网站公告": one article, its id a
// text. See OlderArticleController.
#include <string>

#include "content/OlderArticleController.h"

class WebDetailController : public OlderArticleController {
public:
    void setID(const std::string& id) { ID = Value(id); }

protected:
    std::string pageTitle() const override { return "网站公告"; }
};
