#pragma once
// FormFill: what a load writes into a form's fields (the card bound, the holder's
// name), without writing over what the member typed since. A field is filled
// when it holds what the last fill put there (or nothing); a field the member
// changed keeps the member's text, also when the answer of a load sent before
// the change comes after it.
//
//   fill_.fill(cardField, answer["cardNo"].stringValue());
#include <map>
#include <memory>
#include <string>

class TextField;

class FormFill {
public:
    // Writes `value` into `field` unless the member changed it since the last
    // fill; answers whether it did.
    bool fill(const std::shared_ptr<TextField>& field, const std::string& value);
    // Whether `field` holds what the member typed (not what a fill put there).
    bool edited(const std::shared_ptr<TextField>& field) const;

private:
    std::map<const TextField*, std::string> filled_;
};
