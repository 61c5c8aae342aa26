#pragma once
// SuperModel: the article the older article pages show, made from the answer of
// "/article/<id>". Each field keeps what the service sent (a text or a number);
// a missing key or a JSON null leaves it empty.
#include "foundation/Value.h"

struct SuperModel {
    Value NameTitle;   // the article's title ("title")
    Value content;     // its HTML body
    Value createDate;  // milliseconds since 1970
};
