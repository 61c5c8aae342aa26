#pragma once
// How the older red-packet pages put a record's field into a label: a text as
// it is, a number in its plain decimal form, and nothing at all for a missing
// or null field (a label never shows "(null)" unless a page prints the field
// with "%@" on purpose). Times are milliseconds since 1970 shown in the
// device's time zone; a missing time shows nothing rather than 1970.
#include <string>
#include <string_view>

#include "foundation/Dates.h"
#include "foundation/Value.h"

namespace OlderRecordText {
inline std::string plain(const Value& field) { return field.stringValue(); }

inline std::string date(const Value& millis, std::string_view pattern) {
    if (millis.isNil()) return "";
    return Dates::formatMillis(millis.doubleValue(), pattern);
}

constexpr const char* kDay = "yyyy-MM-dd";
constexpr const char* kSecond = "yyyy-MM-dd HH:mm:ss";
}  // namespace OlderRecordText
