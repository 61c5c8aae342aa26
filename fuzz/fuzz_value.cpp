// Feeds arbitrary bytes to the JSON reader and everything that reads a Value, and
// checks that what we write reads back the same. Also runs the bytes through format()
// as a pattern and through the text cutters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "foundation/Value.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

size_t exercise(const Value& v, int depth) {
    size_t sink = 0;
    sink += static_cast<size_t>(v.intValue());
    sink += static_cast<size_t>(v.longLongValue());
    const double d = v.doubleValue();
    sink += d == d ? 1 : 0;
    const float f = v.floatValue();
    sink += f == f ? 1 : 0;
    sink += v.boolValue();
    sink += v.stringValue().size();
    sink += v.describe().size();
    sink += v.size();
    sink += v["rcd"].isAbsent() + v[0].isAbsent() + v[size_t(-1)].isAbsent() + v[-1].isAbsent();
    sink += v.has("") ? 1 : 0;
    if (depth < 3) {
        for (const auto& e : v.elements()) sink += exercise(e, depth + 1);
        for (const auto& m : v.members()) {
            check(v.has(m.first));
            sink += exercise(v[m.first], depth + 1);
        }
    }
    return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    bool ok = false;
    const Value v = Value::parse(input, &ok);
    check(ok || v.isAbsent());
    volatile size_t sink = exercise(v, 0);

    // What we write must read back as the same value, compact and pretty.
    if (ok) {
        for (bool pretty : {false, true}) {
            bool again = false;
            const std::string json = v.toJson(pretty);
            const Value back = Value::parse(json, &again);
            check(again);
            check(back == v);
            check(back.toJson(pretty) == json);
        }
    }

    // Building on a copy never changes the original.
    Value copy = v;
    copy.set("k", 1);
    copy.append(2);
    copy.remove("k");
    if (ok) check(Value::parse(v.toJson()) == v);

    // The bytes as a text value and as a format pattern.
    const Value text(input);
    sink = sink + exercise(text, 0);
    sink = sink + formatv(input, {v, text, 1.5, 7, "x"}).size();
    sink = sink + formatv(input, {}).size();

    // Text cuts at every kind of position.
    const size_t len = text::length(input);
    const size_t k = size ? data[0] % (len + 2) : 0;
    check(text::substringTo(input, k) + text::substringFrom(input, k) == input);
    sink = sink + text::substring(input, k, k).size() + text::lastChars(input, k).size();
    sink = sink + text::replaceRange(input, k, 3, "**").size() + text::trim(input).size();
    sink = sink + text::split(input, ",").size() + text::replaceAll(input, "\"", "'").size();
    const std::string roundTrip = text::fromUtf16(text::toUtf16(input));
    check(text::length(roundTrip) == len);
    (void)sink;
    return 0;
}
