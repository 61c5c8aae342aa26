#include "ReadableTexts.h"

#include "render/Render.h"
#include "uikit/Window.h"

namespace readable {

namespace {

// Kept as the pages themselves draw them: their frames and colours put these
// texts so, at every width.
struct Kept {
    const char* page;
    const char* text;
    const char* why;  // the start of the check's reason
};
const Kept kKept[] = {
    // The older page's button is white on RGB(252,252,252), its link tinted RGB(252,252,252) on the light page.
    {"ChangeSafePasswordViewController", "修改", "in the colour"},
    {"ChangeSafePasswordViewController", "忘记交易密码?", "in the colour"},
    // Until a session check succeeds the purse shows only its light grey cover,
    // under the see-through bar and its white title.
    {"GTN_CustomNavController", "会员中心", "in the colour"},
    // The bank list opens over the rows below the chooser, the submit button among them.
    {"KT_AddbankViewController", "确认", "under TableView"},
};

bool kept(const Render::CutText& t) {
    for (auto& k : kKept)
        if (t.page == k.page && t.text == k.text && t.why.rfind(k.why, 0) == 0) return true;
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
