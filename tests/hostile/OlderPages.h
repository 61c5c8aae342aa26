#pragma once
// The older pages that no page opens, as the runner opens them (`open
// CLASSNAME`), pushed over an opener page; pages the registry (HostilePages.h)
// already lists by class are left to it. Each is named "Older_" + its class.
#include <map>
#include <string>
#include <vector>

#include "HostilePages.h"
#include "OpenablePages.h"

namespace hostile {

inline std::vector<Page> olderPages(const std::vector<Page>& known) {
    std::map<std::string, PageFactory> factories;
    registerOpenablePages(factories);
    std::vector<Page> out;
    for (auto& [name, factory] : factories) {
        bool listed = false;
        for (auto& k : known) listed = listed || k.pageClass == name;
        if (listed) continue;
        Page p;
        p.name = "Older_" + name;
        p.open = [factory](TestHost& h) { pushOverOpener(h, factory()); };
        out.push_back(std::move(p));
    }
    return out;
}

// The registry and the older pages: every page that sends a request.
inline std::vector<Page> allPages() {
    std::vector<Page> all = pages();
    for (auto& p : olderPages(all)) all.push_back(std::move(p));
    return all;
}

}  // namespace hostile
