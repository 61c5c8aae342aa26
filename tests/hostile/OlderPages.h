#pragma once
// The older pages that no page opens, as the runner opens them (`open
// CLASSNAME`), pushed over an opener page; pages the registry (HostilePages.h)
// already lists by class are left to it. Each is named "Older_" + its class.
#include <map>
#include <set>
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

// The older pages that send nothing by themselves: a menu of links to other
// pages, a blank page, and the registration agreement, read from the app's own
// files. HostileServiceTest holds that they send nothing.
inline const std::set<std::string>& olderPagesSendingNothing() {
    static const std::set<std::string> names = {"Older_KODUMorePageViewController", "Older_ViewController",
                                                "Older_ZhucexieyiViewController"};
    return names;
}

inline bool sendsNothing(const Page& page) { return olderPagesSendingNothing().count(page.name) > 0; }

// The registry and the older pages: every page that sends a request.
inline std::vector<Page> allPages() {
    std::vector<Page> all = pages();
    for (auto& p : olderPages(all))
        if (!sendsNothing(p)) all.push_back(std::move(p));
    return all;
}

}  // namespace hostile
