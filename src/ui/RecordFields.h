#pragma once
// How the record classes take a value from a service dictionary, as the
// platform's key-value filling does: a JSON null becomes an empty field (as
// absent), a number field takes the number reading of what was sent (a text of
// digits and the same number give the same value), null counting as 0.
#include "foundation/Value.h"

namespace RecordFields {
inline Value value(const Value& sent) { return sent.isNil() ? Value() : sent; }

// A time field: its milliseconds, and whether a time was sent at all (a missing
// time is shown as nothing rather than as 1 January 1970).
inline void time(const Value& sent, double& millis, bool& present) {
    millis = sent.doubleValue();
    present = !sent.isNil();
}
}  // namespace RecordFields
