#pragma once
// Free-form diagnostic lines to stderr, as the phone's system log. Every line goes
// through redaction first: the session token, and the values of password, identity
// number, card number and SMS code fields wherever they stand (query strings, form dumps,
// JSON text), never reach the output in the clear. Then the line is escaped as the
// screen's outline escapes its texts (text::escapedForLine): a line break, a control
// character or an invisible format character that a service text or a dictionary
// dump holds shows as `\n`, `\x1b`, `\u202e`..., so one call is one line of the log
// and nothing in it can pass for another line or move the terminal about. A line
// longer than 64 KB is cut there, after redaction and escaping, behind a marker
// " [... cut: the line has N bytes]". A sink gets the line as stderr would.
#include <functional>
#include <string>
#include <string_view>

#include "Format.h"

namespace Log {
void line(std::string_view text);
template <typename... Args>
void f(std::string_view pattern, Args&&... args) { line(format(pattern, std::forward<Args>(args)...)); }
std::string redact(std::string_view text);
// A value that must never appear in the log (the stored session token, say).
// Values shorter than 4 characters are ignored: they would blank ordinary text.
void addSecret(const std::string& value);
void clearSecrets();
// Tests capture lines; an empty function restores stderr. Quiet drops the lines
// that would go to stderr; a sink still gets every line.
void setSink(std::function<void(const std::string&)> sink);
void setQuiet(bool quiet);
}  // namespace Log
