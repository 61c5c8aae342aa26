#pragma once
// Times from the service are milliseconds since 1970; pages show them with
// patterns of the platform's date formatter, in the device's time zone (TZ).
#include <string>
#include <string_view>

namespace Dates {
// Patterns: yyyy MM dd HH mm ss and literal characters ("yyyy-MM-dd HH:mm", "MM/dd").
std::string formatMillis(double millis, std::string_view pattern);
std::string formatSeconds(double seconds, std::string_view pattern);
double nowMillis();
}  // namespace Dates
