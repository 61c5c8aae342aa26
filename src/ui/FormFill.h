#pragma once
// FormFill: what a load writes into a form's fields (the card bound, the holder's
// name), without writing over what the member typed since. One record of the
// member's edits, the fields' own clock (TextField::lastMemberEdit): a field is
// the member's when the member edited it (typed, deleted, picked another row on
// its wheel) since a fill last wrote it; the member's text stays, also when
// the answer of a load sent before the edit comes after it.
//
//   fill_.fill(cardField, answer["cardNo"].stringValue());
#include <memory>
#include <string>

class TextField;

class FormFill {
public:
    // Writes `value` into `field` unless the member edited it since the last
    // fill; answers whether it did.
    bool fill(const std::shared_ptr<TextField>& field, const std::string& value) const;
    // Whether `field` holds what the member set (edited since the last fill).
    bool edited(const std::shared_ptr<TextField>& field) const;
};
