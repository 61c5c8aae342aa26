#include "ReadableTexts.h"

#include "render/Render.h"
#include "uikit/Window.h"

namespace readable {

namespace {

// Kept as the pages draw them.
struct Kept {
    const char* page;
    const char* text;
    const char* why;  // the start of the check's reason
};
const Kept kKept[] = {
    {"", "", ""},
};

bool kept(const Render::CutText& t) {
    for (auto& k : kKept)
        if (*k.page && t.page == k.page && t.text == k.text && t.why.rfind(k.why, 0) == 0) return true;
    return false;
}

}  // namespace

std::vector<std::string> faults(const std::shared_ptr<Window>& window) {
    std::vector<std::string> lines;
    for (auto& t : Render::unreadableTexts(window))
        if (!kept(t)) lines.push_back(Render::describe(t));
    return lines;
}

std::string report(const std::vector<std::string>& faults, const std::string& heading) {
    if (faults.empty()) return "";
    std::string out = heading + ": " + std::to_string(faults.size()) + " text(s) not readable\n";
    for (auto& line : faults) out += "  " + line + "\n";
    return out;
}

}  // namespace readable
