#pragma once
// The pieces of a number's text that more than one reader of numbers scans the
// same way (Value's leadingDouble, the money module's exact amounts).
#include <cstddef>
#include <string_view>

// The exponent part of a number ("e-3", "E+12") at `i`, if one is there: its
// value (held within ±100000), `i` moved past it; otherwise 0 and `i` as it was.
long long scanExponent(std::string_view text, size_t& i);
