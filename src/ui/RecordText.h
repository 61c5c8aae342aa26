#pragma once
// How the record rows put a record's field into a label: a text as it is, a
// number in its plain decimal form, and nothing at all for a missing or null
// field (a label never shows "(null)" unless a row prints the field with "%@"
// on purpose). Times are milliseconds since 1970 shown in the device's time
// zone; a missing time shows nothing rather than 1970. Remarks come with the
// service's markup, shown without its tags.
#include <string>
#include <string_view>

#include "foundation/Value.h"

namespace RecordText {
inline std::string plain(const Value& field) { return field.stringValue(); }

// A time sent as a value: nothing when the service sent none.
std::string date(const Value& millis, std::string_view pattern);
// A time a record read (RecordFields::time): nothing when none was sent.
std::string date(double millis, bool present, std::string_view pattern);

// The text with every "<...>" tag removed. A "<" that no ">" follows stays,
// with the text after it.
std::string withoutTags(const std::string& text);

constexpr const char* kDay = "yyyy-MM-dd";
constexpr const char* kMinute = "yyyy-MM-dd HH:mm";
constexpr const char* kSecond = "yyyy-MM-dd HH:mm:ss";
}  // namespace RecordText
