#include "ui/FormFill.h"

#include "uikit/TextField.h"

bool FormFill::edited(const std::shared_ptr<TextField>& field) const {
    if (!field) return false;
    const std::string& now = field->text();
    if (now.empty()) return false;
    auto at = filled_.find(field.get());
    return at == filled_.end() || at->second != now;
}

bool FormFill::fill(const std::shared_ptr<TextField>& field, const std::string& value) {
    if (!field || edited(field)) return false;
    field->setText(value);
    filled_[field.get()] = value;
    return true;
}
