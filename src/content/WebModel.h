#pragma once
// WebModel: one notice of the notice list, its title and its article id, as
// texts (a number the service sends reads as its decimal text; null as empty).
#include <string>

#include "foundation/Value.h"

struct WebModel {
    std::string name;  // from the item's "title"
    std::string ID;    // from the item's "id"

    static WebModel fromItem(const Value& item) { return WebModel{item["title"].stringValue(), item["id"].stringValue()}; }
};
