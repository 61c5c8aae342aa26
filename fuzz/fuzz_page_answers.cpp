// Opens a page of the hostile-service registry and answers its requests from the
// fuzzer's bytes. The first byte picks the page, the second how the bytes become
// answers:
//   raw (even): the rest, cut at each "\n--\n", gives the bodies of the page's
//     requests in turn (the last one repeats); the second byte's bits 1-3 pick
//     the status, bits 4-5 the content type;
//   edits (odd): every request gets the demo service's answer to it with the
//     rest of the bytes applied as edits (a node picked by number, then made
//     null, removed, a number, a text, an empty array or object, ...), so the
//     answers keep the shape the page reads and only their values go wrong.
// The steps before the page (answered by the demo service) and, for a page with a
// form, the form typed and submitted, are the registry's.
// Bits 6 and 7 of the second byte add steps after the page loaded: its list
// pulled up and down, its first two rows tapped (and the page they open left).
//
// One FakeService and one demo service serve every input; each input gets a
// fresh app in a fresh host. Page numbers: LC_FUZZ_PAGES=1 prints them.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/hostile/HostilePages.h"
#include "../tests/hostile/HostileService.h"
#include "FakeService.h"
#include "TestHost.h"
#include "foundation/Log.h"
#include "host/Driver.h"

using namespace hostile;

namespace {

struct World {
    FakeService service;
    std::unique_ptr<DemoService> demo;
    HostileService::Shared shared;
    std::vector<Page> pages;
    World() {
        service.start();
        demo = std::make_unique<DemoService>(HostileService::quietDemo());
        auto& state = demo->state();
        std::lock_guard<std::recursive_mutex> lock(state.mu);
        shared.demo = demo.get();
        shared.token = state.openSession(DemoState::kDemoPhone);
        if (auto* user = state.userByPhone(DemoState::kDemoPhone)) shared.userId = user->userId;
        pages = hostile::pages();
        if (const char* only = std::getenv("LC_FUZZ_ONLY")) {
            // A comma-separated list of page names: fuzz just those.
            std::string list = std::string(",") + only + ",";
            std::vector<Page> kept;
            for (auto& p : pages)
                if (list.find("," + p.name + ",") != std::string::npos) kept.push_back(p);
            if (!kept.empty()) pages = kept;
        }
    }
};

World& world() {
    static World* w = new World();  // lives to the end: the server thread must not outlive it
    return *w;
}

// Reads bytes from the input, as numbers, without running past its end.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool done() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string text(size_t n) {
        n = std::min(n, size - std::min(at, size));
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
};

Value edit(const Value& root, Reader& in) {
    // Paths of every node: a list of keys and indexes from the root.
    struct Step { bool index; std::string key; size_t i; };
    std::vector<std::vector<Step>> paths;
    std::vector<Step> path;
    std::function<void(const Value&)> walk = [&](const Value& v) {
        paths.push_back(path);
        if (v.isObject()) {
            for (auto& [k, m] : v.members()) {
                path.push_back({false, k, 0});
                walk(m);
                path.pop_back();
            }
        } else if (v.isArray()) {
            for (size_t i = 0; i < v.size(); ++i) {
                path.push_back({true, "", i});
                walk(v[i]);
                path.pop_back();
            }
        }
    };
    walk(root);

    auto replace = [&](const Value& v, const std::vector<Step>& p, size_t depth, auto&& self, const Value* with,
                       bool remove) -> Value {
        if (depth == p.size()) return with ? *with : Value();
        const Step& s = p[depth];
        if (s.index) {
            Value out = Value::array();
            for (size_t i = 0; i < v.size(); ++i) {
                if (i == s.i) {
                    Value inner = self(v[i], p, depth + 1, self, with, remove);
                    if (!inner.isAbsent()) out.append(inner);
                } else {
                    out.append(v[i]);
                }
            }
            return out;
        }
        Value out = Value::object();
        for (auto& [k, m] : v.members()) {
            if (k == s.key) {
                Value inner = self(m, p, depth + 1, self, with, remove);
                if (!inner.isAbsent()) out.set(k, inner);
            } else {
                out.set(k, m);
            }
        }
        return out;
    };

    Value current = root;
    for (int edits = 0; edits < 16 && !in.done(); ++edits) {
        if (paths.empty()) break;
        const auto& p = paths[in.byte() % paths.size()];
        Value with;
        bool remove = false;
        switch (in.byte() % 12) {
        case 0: with = Value::null(); break;
        case 1: remove = true; break;
        case 2: with = Value(static_cast<long long>(static_cast<int8_t>(in.byte())) * 1000003LL); break;
        case 3: with = Value(static_cast<double>(static_cast<int8_t>(in.byte())) / 7.0); break;
        case 4: with = Value(in.text(in.byte() % 24)); break;
        case 5: with = Value::array(); break;
        case 6: with = Value::object(); break;
        case 7: with = Value(in.byte() % 2 == 0); break;
        case 8: with = Value(1e308 * (in.byte() % 2 ? 10 : -10)); break;  // overflows to infinity: written as null
        case 9: with = Value(static_cast<long long>(INT64_MIN + in.byte())); break;
        case 10: with = Value::array({Value::object({{"id", Value::null()}})}); break;
        default: with = Value(std::string(in.byte() * 97u, '9')); break;
        }
        if (p.empty()) {
            if (remove) current = Value::object();
            else current = with;
            continue;
        }
        current = replace(current, p, 0, replace, remove ? nullptr : &with, remove);
    }
    return current;
}

FakeService::Answer rawAnswer(uint8_t mode, const std::string& body) {
    static const int statuses[] = {200, 200, 200, 201, 500, 404, 204, 302};
    static const char* const types[] = {"application/json", "text/html", "text/plain", "application/octet-stream"};
    FakeService::Answer a;
    a.status = statuses[(mode >> 1) & 7];
    a.contentType = types[(mode >> 4) & 3];
    a.body = body;
    return a;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::setQuiet(true);
    auto& w = world();
    if (std::getenv("LC_FUZZ_PAGES"))
        for (size_t i = 0; i < w.pages.size(); ++i) std::fprintf(stderr, "%zu %s\n", i, w.pages[i].name.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    World& w = world();
    const Page& page = w.pages[data[0] % w.pages.size()];
    const uint8_t mode = data[1];
    const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);

    TestHost::Options options;
    options.launch = false;
    options.sharedService = &w.service;
    TestHost host(options);
    Log::setQuiet(true);  // the host's reset speaks again; its sink takes the app's lines
    HostileService service(host, page.loggedIn, &w.shared);

    HostileService::Answerer answerer;
    if (mode % 2 == 0) {
        auto bodies = std::make_shared<std::vector<std::string>>();
        size_t from = 0;
        for (size_t cut; (cut = rest.find("\n--\n", from)) != std::string::npos; from = cut + 4)
            bodies->push_back(rest.substr(from, cut - from));
        bodies->push_back(rest.substr(from));
        auto next = std::make_shared<std::atomic<size_t>>(0);
        answerer = [bodies, next, mode](const FakeService::Request&, const FakeService::Answer&) {
            size_t i = std::min(next->fetch_add(1), bodies->size() - 1);
            return rawAnswer(mode, (*bodies)[i]);
        };
    } else {
        auto bytes = std::make_shared<std::string>(rest);
        answerer = [bytes](const FakeService::Request&, const FakeService::Answer& normal) {
            // The demo's answers parsed once (they hardly change): parsing is most of an input's time.
            static std::mutex mutex;
            static std::map<std::string, std::pair<bool, Value>> parsed;
            bool ok = false;
            Value base;
            {
                std::lock_guard<std::mutex> lock(mutex);
                auto it = parsed.find(normal.body);
                if (it == parsed.end()) {
                    Value v = Value::parse(normal.body, &ok);
                    it = parsed.emplace(normal.body, std::make_pair(ok, v)).first;
                }
                ok = it->second.first;
                base = it->second.second;
            }
            if (!ok) return normal;  // pictures and the like
            Reader in{reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()};
            FakeService::Answer a = normal;
            a.status = 200;
            a.body = edit(base, in).toJson();
            return a;
        };
    }

    try {
        const bool atLaunch = page.atLaunch;
        if (atLaunch) service.setAnswerer(answerer);
        host.launch();
        if (!atLaunch && host.showing("关闭")) host.tap("关闭");
        if (page.prepare) page.prepare(host);
        if (!page.hasForm()) service.setAnswerer(answerer);
        page.open(host);
        if (page.hasForm()) {
            if (!host.alert()) {
                for (auto& f : page.form) host.type(f.field, f.text);
                host.driver().endEditing();
            }
            service.setAnswerer(answerer);
            if (!host.alert()) host.tap(page.submit);
        }
        host.advance(1.0);
        // Whatever came, the screen can still be drawn and the alerts answered.
        (void)host.screen();
        auto dismiss = [&host] {
            for (int i = 0; i < 4; ++i) {
                auto alert = host.alert();
                if (!alert || alert->buttonTitles().empty()) break;
                host.answer(alert->buttonTitles().front());
            }
        };
        dismiss();
        // Then, on the same answers, what a person does next on a list: the next
        // page and a refresh (bit 6), the first rows tapped and left (bit 7).
        auto attempt = [&](const std::function<void()>& step) {
            try {
                step();
                host.advance(0.5);
                (void)host.screen();
                dismiss();
            } catch (const DriverError&) {
            }
        };
        if (mode & 0x40) {
            attempt([&] { host.driver().pullUp(); });
            attempt([&] { host.driver().pull(); });
        }
        if (mode & 0x80)
            for (long row = 0; row < 2; ++row) {
                auto before = host.top();
                attempt([&] { host.driver().tapRow(row); });
                if (host.top() != before) attempt([&] { host.back(); });
            }
    } catch (const DriverError&) {
        // A step of the walk could not act on what the answers left on screen: not a fault by itself.
    }
    service.setAnswerer(nullptr);
    return 0;
}
