#include "ui/RecordText.h"

#include "foundation/Dates.h"

namespace RecordText {

std::string date(const Value& millis, std::string_view pattern) {
    if (millis.isNil()) return "";
    return Dates::formatMillis(millis.doubleValue(), pattern);
}

std::string date(double millis, bool present, std::string_view pattern) {
    return present ? Dates::formatMillis(millis, pattern) : std::string();
}

std::string withoutTags(const std::string& text) {
    std::string copy = text;
    // Each pass removes one tag, so the loop ends; an unclosed "<" ends it too.
    for (size_t open = copy.find('<'); open != std::string::npos; open = copy.find('<')) {
        const size_t close = copy.find('>', open);
        if (close == std::string::npos) break;
        copy.erase(open, close - open + 1);
    }
    return copy;
}

}  // namespace RecordText
