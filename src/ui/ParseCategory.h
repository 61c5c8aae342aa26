#pragma once
// Splits a text into a dictionary: "a=1&b=2" with the inner separator "=" and the
// outer separator "&" gives a → 1, b → 2. Pieces that do not split into exactly
// two parts are skipped; a later piece with the same key replaces the earlier.
// An empty separator does not split.
#include <map>
#include <string>

std::map<std::string, std::string> explodeToDictionaryInnerGlue(const std::string& text, const std::string& innerGlue,
                                                                 const std::string& outterGlue);
