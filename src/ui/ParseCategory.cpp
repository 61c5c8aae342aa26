/*
 * Splits a text on the outer separator, then each piece on the inner one, keeping only pieces of
 * exactly two parts as a key and a value.
 */
#include "ui/ParseCategory.h"

#include <vector>

namespace {
// Every piece between separators, empty pieces included.
std::vector<std::string> components(const std::string& text, const std::string& separator) {
    if (separator.empty()) return {text};
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The tail after the last separator always goes in, so "a&" ends with an empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}
}  // namespace

std::map<std::string, std::string> explodeToDictionaryInnerGlue(const std::string& text, const std::string& innerGlue,
                                                                 const std::string& outterGlue) {
    std::map<std::string, std::string> result;
    for (auto& piece : components(text, outterGlue)) {
        auto parts = components(piece, innerGlue);
        // "a=1=2" gives three parts and "a" one, so both are skipped; "=1" keeps an empty key.
        if (parts.size() == 2) result[parts[0]] = parts[1];
    }
    return result;
}
