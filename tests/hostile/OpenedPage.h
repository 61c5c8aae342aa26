#pragma once
// A page of the registry opened as a person opens it, on the service's answers
// (the demo's, or made from them by an answerer), its notices faded: what the
// screen tests look at.
#include <cctype>
#include <string>

#include "HostilePages.h"
#include "HostileService.h"
#include "TestHost.h"

namespace hostile {

struct OpenedPage {
    TestHost host;
    HostileService service;
    OpenedPage(const Page& page, double width, HostileService::Answerer answerer = {})
        : host(options(width)), service(host, page.loggedIn) {
        if (answerer) service.setAnswerer(std::move(answerer));
        host.launch();
        // The home page's notice covers the window at every launch on the demo's answers.
        if (host.showing("关闭") && !page.atLaunch) host.tap("关闭");
        if (page.prepare) page.prepare(host);
        page.open(host);
        host.advance(6);  // self-hiding notices last at most 5 s
    }
    static TestHost::Options options(double width) {
        TestHost::Options o = TestHost::Options::unlaunched();
        o.width = width;
        return o;
    }
};

// A test's name for a page at a width: "Older_WebDetailController_320".
inline std::string caseName(const std::string& page, double width) {
    std::string name = page + "_" + std::to_string((int)width);
    for (auto& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

}  // namespace hostile
