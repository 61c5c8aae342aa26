#pragma once
// Showing a record's field as "%@" shows it, straight into a label: a text is
// copied into the label's own (no text of its own made first), anything else is
// its description ("(null)" for a missing field).
#include "foundation/Value.h"
#include "uikit/Label.h"

inline void setObjectText(Label& label, const Value& value) {
    if (value.isString()) label.setText(value.rawString());
    else label.setText(value.describe());
}
