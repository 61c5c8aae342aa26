/*
 * Picks, out of the texts a window shows cut, those that hold a digit and turns them into readable
 * lines. cut() asks Render for the cut texts, keeps the ones isFigure accepts and describes each;
 * report() then joins those lines under a heading with a count.
 */
#include "CutFigures.h"

#include "render/Render.h"
#include "uikit/Window.h"

namespace figures {

bool isFigure(const std::string& text) {
    // Full-width digits take three UTF-8 bytes. The i + 2 bound keeps a sequence cut short at the
    // end of the text from being read past.
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = (unsigned char)text[i];
        // One digit is enough: the scan ends at the first one.
        if (c >= '0' && c <= '9') return true;
        // U+FF10..U+FF19: EF BC 90..99.
        if (c == 0xEF && i + 2 < text.size() && (unsigned char)text[i + 1] == 0xBC && (unsigned char)text[i + 2] >= 0x90 &&
            (unsigned char)text[i + 2] <= 0x99)
            return true;
    }
    return false;
}

std::vector<std::string> cut(const std::shared_ptr<Window>& window) {
    std::vector<std::string> lines;
    for (auto& c : Render::cutTexts(window))
        if (isFigure(c.text)) lines.push_back(Render::describe(c));
    return lines;
}

std::string report(const std::vector<std::string>& cut, const std::string& heading) {
    // A clean screen yields an empty string, so joining reports from several screens adds nothing
    // for it.
    if (cut.empty()) return "";
    std::string out = heading + ": " + std::to_string(cut.size()) + " figure(s) cut\n";
    for (auto& line : cut) out += "  " + line + "\n";
    return out;
}

}  // namespace figures
