#pragma once
// The older pages that no page opens, as the runner opens them (pushed over an
// opener page), for the suites that walk every page; those the registry of
// HostilePages.h lists already (by `pageClass`) are left to it.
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

}  // namespace hostile
