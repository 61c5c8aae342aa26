#pragma once
// HelpDetailController: the older help page "帮助中心": one article, its id a
// number. See OlderArticleController.
#include <string>

#include "content/OlderArticleController.h"

class HelpDetailController : public OlderArticleController {
public:
    void setID(long long id) { ID = Value(id); }

protected:
    std::string pageTitle() const override { return "帮助中心"; }
};
