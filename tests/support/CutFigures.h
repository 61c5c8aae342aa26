#pragma once
// The figures a screen cuts: every text the screen does not show whole
// (Render::cutTexts: a figure shrunk under 7 pt counts) that shows an amount, a
// rate, a count, a date or a phone, that is, that holds a digit. A number read with a digit left out reads as
// another number, so none may be cut; a cut word is left to the snapshots.
#include <memory>
#include <string>
#include <vector>

class Window;

namespace figures {

// The text holds a digit (ASCII or full-width).
bool isFigure(const std::string& text);
// One line per cut figure ("PAGE: VIEW \"TEXT\": WHY"), in the screen's order.
std::vector<std::string> cut(const std::shared_ptr<Window>& window);
// The lines joined, each under `heading` (empty when nothing is cut).
std::string report(const std::vector<std::string>& cut, const std::string& heading);

}  // namespace figures
