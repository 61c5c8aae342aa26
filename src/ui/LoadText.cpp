#include "ui/LoadText.h"

namespace LoadText {

std::optional<std::string> unknown(std::initializer_list<const PageLoad*> loads, const std::string& pending) {
    bool allCame = true;
    for (const PageLoad* load : loads) {
        // An earlier answer still says what the page shows while a later load is out or failed.
        if (load->arrived() || !load->data().isNil()) continue;
        allCame = false;
        const PageLoad::State state = load->state();
        if (state == PageLoad::State::Failed || state == PageLoad::State::Refused) return std::string(kFailed);
    }
    if (allCame) return std::nullopt;
    return pending;
}

}  // namespace LoadText
