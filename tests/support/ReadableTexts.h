#pragma once
// The texts a screen's picture does not let a member read (Render::unreadableTexts),
// but for the few that the pages' own drawings put so and that are kept as drawn
// (each listed in ReadableTexts.cpp with its reason).
#include <memory>
#include <string>
#include <vector>

class Window;

namespace readable {

// One line per unreadable text ("PAGE: VIEW \"TEXT\": WHY"), in drawing order.
std::vector<std::string> faults(const std::shared_ptr<Window>& window);
// The lines joined, each under `heading` (empty when there are none).
std::string report(const std::vector<std::string>& faults, const std::string& heading);

}  // namespace readable
