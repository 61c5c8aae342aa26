/*
 * Writes a load's value into a field only when the member has not edited it since its last fill.
 */
#include "ui/FormFill.h"

#include "uikit/TextField.h"

bool FormFill::edited(const std::shared_ptr<TextField>& field) const {
    return field && field->lastMemberEdit() > field->lastFill();
}

bool FormFill::fill(const std::shared_ptr<TextField>& field, const std::string& value) const {
    if (!field || edited(field)) return false;
    field->setText(value);
    field->noteFilled();
    return true;
}
