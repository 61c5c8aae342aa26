#include "Soak.h"

#include <cxxabi.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "Options.h"
#include "Runner.h"
#include "components/RefreshControl.h"
#include "host/Driver.h"
#include "uikit/NavigationController.h"
#include "uikit/TableView.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/CollectionView.h"
#include "uikit/Control.h"
#include "uikit/Controls.h"
#include "uikit/TabBarController.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextField.h"
#include "uikit/ViewController.h"

namespace {

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

// A text the command language can carry on one line.
bool usable(const std::string& s) {
    if (s.empty() || s.size() > 90) return false;
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

std::string className(const ViewController& vc) {
    int status = 0;
    const char* mangled = typeid(vc).name();
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

// Whether a tap on the view can reach something that reacts: a control that is
// enabled, a row or item of a list, or a view with a gesture.
bool tappable(const std::shared_ptr<View>& view) {
    for (auto cur = view; cur; cur = cur->superview()) {
        if (!cur->userInteractionEnabled()) return false;
        if (auto control = std::dynamic_pointer_cast<Control>(cur)) return control->enabled();
        if (std::dynamic_pointer_cast<TableViewCell>(cur) || std::dynamic_pointer_cast<CollectionViewCell>(cur)) return true;
        if (!cur->gestureRecognizers().empty()) return true;
    }
    return false;
}

// What a person would type into a field, by what the field asks for; now and
// then something no form expects.
std::string textFor(const std::string& hint, std::mt19937& random) {
    auto pick = [&](std::vector<std::string> options) { return options[random() % options.size()]; };
    if (random() % 12 == 0) return pick({"", "😀😀", "' OR 1=1 --", "-1", "1e309", std::string(200, '9')});
    // The demo user's number and passwords most of the time, so logins happen.
    if (hint.find("手机") != std::string::npos) return pick({"13800000000", "13800000000", "13800000000", "13912345678", "138"});
    if (hint.find("身份证后") != std::string::npos) return "01011234";
    if (hint.find("身份证") != std::string::npos) return "110101199001011234";
    if (hint.find("姓名") != std::string::npos) return "王小明";
    if (hint.find("验证码") != std::string::npos) return pick({"123456", "000000"});
    if (hint.find("交易密码") != std::string::npos || hint.find("原始密码") != std::string::npos) return pick({"123456", "pay12345"});
    if (hint.find("登录密码") != std::string::npos || hint.find("密码") != std::string::npos)
        return pick({"abc12345", "abc12345", "abc12345", "abc123456"});
    if (hint.find("8~20") != std::string::npos) return "pay12345";
    if (hint.find("金额") != std::string::npos) return pick({"100", "2000", "50", "0.01", "99999999"});
    return pick({"100", "abc", "13800000000", "测试"});
}

struct Candidate {
    std::string command;
    int weight;  // of its kind: every kind has its own
};

// The actions the screen offers now, with their weights.
std::vector<Candidate> candidates(Runner& runner, std::mt19937& random) {
    std::vector<Candidate> out;
    auto& app = Application::shared();
    if (auto alert = app.topAlert()) {
        for (auto& b : alert->buttonTitles())
            if (usable(b)) out.push_back({"answer " + quote(b), 1});
        return out;
    }
    if (auto sheet = app.topSheet()) {
        for (auto& b : sheet->buttonTitles())
            if (usable(b)) out.push_back({"answer " + quote(b), 1});
        return out;
    }
    Driver& d = runner.driver();
    std::set<std::string> seen;
    std::string fillAll;  // every field typed at once, as a person fills a form
    for (auto& v : d.visibleViews()) {
        // Only what a finger reaches, by the check a tap passes: nothing under a
        // pinned bar or an open drop-down's backdrop.
        auto reached = [&d, &v] { return d.whyNoTap(v).empty(); };
        if (auto bar = std::dynamic_pointer_cast<TabBar>(v)) {
            if (!reached()) continue;
            for (size_t i = 0; i < bar->items.size(); ++i) out.push_back({"tab " + std::to_string(i), 8});
            continue;
        }
        if (auto field = std::dynamic_pointer_cast<TextField>(v)) {
            if (!Driver::whyNotEditable(*field, "type into", "").empty() || !reached()) continue;
            std::string hint = field->placeholder().empty() ? field->text() : field->placeholder();
            if (usable(hint)) {
                out.push_back({"type " + quote(hint) + " " + quote(textFor(hint, random)), 15});
                fillAll += "type " + quote(hint) + " " + quote(textFor(hint, random)) + "\n";
            }
            continue;
        }
        if (auto seg = std::dynamic_pointer_cast<SegmentedControl>(v)) {
            if (!reached()) continue;
            for (size_t i = 0; i < seg->numberOfSegments(); ++i)
                if (usable(seg->titleForSegment(i))) out.push_back({"tap " + quote(seg->titleForSegment(i)), 5});
            continue;
        }
        std::string text = v->visibleText();
        if (!usable(text) || !tappable(v) || !reached()) continue;
        auto all = d.findAll(text);
        auto at = std::find(all.begin(), all.end(), v);
        if (at == all.end()) continue;
        std::string command = "tap " + quote(text) + " " + std::to_string(at - all.begin() + 1);
        if (seen.insert(command).second) out.push_back({command, 50});
    }
    if (std::count(fillAll.begin(), fillAll.end(), '\n') > 1) out.push_back({fillAll.substr(0, fillAll.size() - 1), 12});
    // Kinds tell apart by their weights (see choose()). Back and the swipe where
    // they act, pull and more where the list has them: every action offered can act,
    // so that a run's echo replays with every command acting.
    if (d.whyNoBack().empty()) out.push_back({"back", 10});
    if (auto nav = d.topNavigation(); nav && nav->canSwipeBack() && !d.coverOverPage()) out.push_back({"swipe-back", 2});
    if (auto table = d.topTable()) {
        if (RefreshHeader::of(table)) out.push_back({"pull", 4});
        auto footer = RefreshFooter::of(table);
        if (footer && !footer->hidden()) out.push_back({"more", 3});
    }
    // A page that offers nothing: the screen is looked at again (a timer of the app's may move it).
    if (out.empty()) out.push_back({"show", 10});
    return out;
}

// Picks the kind of action first (by the weights: a list of many rows must not
// drown out back and the tabs), then one of that kind evenly.
const std::string& choose(const std::vector<Candidate>& list, std::mt19937& random) {
    std::map<int, std::vector<const Candidate*>> byWeight;
    for (auto& c : list) byWeight[c.weight].push_back(&c);
    long total = 0;
    for (auto& [weight, group] : byWeight) total += weight;
    long at = static_cast<long>(random() % static_cast<unsigned long>(total));
    for (auto& [weight, group] : byWeight) {
        if (at < weight) return group[random() % group.size()]->command;
        at -= weight;
    }
    return list.back().command;
}

}  // namespace

bool SoakResult::memorySettled() const {
    return residentAfterWarmupKb > 0 && residentEndKb - residentAfterWarmupKb <= allowedGrowthKb;
}

double SoakResult::growthKbPerAction() const {
    return actionsAfterWarmup > 0 ? double(residentEndKb - residentAfterWarmupKb) / double(actionsAfterWarmup) : 0;
}

long soakAllowedGrowthKb(const SoakOptions& options, long actionsAfterWarmup) {
    return options.allowedGrowthKb + static_cast<long>(options.allowedKbPerAction * double(actionsAfterWarmup));
}

SoakResult runSoak(const SoakOptions& options, std::ostream& out) {
    SoakResult result;
    const auto began = std::chrono::steady_clock::now();

    // A fresh data folder: no login, the demo's state as seeded.
    char pattern[] = "/tmp/lendclient-soak-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        result.error = "cannot make a data folder under /tmp";
        return result;
    }
    const std::string dataDir = made;

    Runner::Options ro;
    ro.width = options.width;
    ro.dataDir = dataDir;
    ro.demoDataDir = options.demoDataDir;
    // Each action settles as the runner's command does (ro.settleExtra as it is: the
    // half-second steps after a login or a password change are waited for), so that
    // the echoed actions, run by `lendclient --script`, meet the screens they met here.
    ro.quietLog = true;
    std::ostringstream screens;
    {
        Runner runner(ro, screens);
        std::string error;
        if (!runner.start(&error)) {
            result.error = error;
        } else {
            result.started = true;
            std::mt19937 random(options.seed);
            const long warmup = std::min(options.warmup, std::max(1L, options.actions / 5));
            std::set<std::string> pages;
            std::vector<std::string> pending;  // the rest of a form being filled
            if (options.logIn) {
                // The demo user logs in first (through the purse tab), so the walk
                // reaches the member's pages too; it may log out again later.
                pending = {"tap 关闭", "tab 2", "type 请输入手机号码 13800000000", "type 请输入登录密码 abc12345", "tap 登录"};
            }
            pending.insert(pending.end(), options.firstActions.begin(), options.firstActions.end());
            for (long i = 0; i < options.actions; ++i) {
                if (pending.empty()) {
                    auto list = candidates(runner, random);
                    std::istringstream lines(choose(list, random));
                    for (std::string line; std::getline(lines, line);) pending.push_back(line);
                }
                const std::string command = pending.front();
                pending.erase(pending.begin());
                if (options.echo) out << command << "\n";
                const int failuresBefore = runner.failures();
                screens.str("");
                runner.execute(command);
                ++result.actions;
                const std::string printed = screens.str();
                if (printed.find("! the app failed") != std::string::npos ||
                    printed.find("! the app is still busy") != std::string::npos) {
                    ++result.appFailures;
                    if (result.error.empty()) result.error = "action " + std::to_string(i + 1) + " (" + command + "):\n" + printed;
                } else if (runner.failures() > failuresBefore) {
                    ++result.couldNotAct;
                    pending.clear();
                    // The replay refuses it too; the echo says so, with the reason.
                    if (options.echo) {
                        std::istringstream lines(printed);
                        for (std::string line; std::getline(lines, line);)
                            if (line.rfind("! ", 0) == 0) {
                                out << "# (could not act: " << line.substr(2) << ")\n";
                                break;
                            }
                    }
                }
                auto verb = [&](const char* v) { return command.rfind(v, 0) == 0; };
                if (verb("tap ")) ++result.taps;
                else if (verb("tab ")) ++result.tabs;
                else if (verb("type ")) ++result.types;
                else if (verb("answer ")) ++result.answers;
                else if (verb("back") || verb("swipe-back")) ++result.backs;
                else if (verb("pull") || verb("more")) ++result.pulls;
                if (auto top = runner.driver().topController()) {
                    std::string name = className(*top);
                    if (pages.insert(name).second) result.pagesSeen.push_back(name);
                }
                const long rss = residentKb();
                result.residentPeakKb = std::max(result.residentPeakKb, rss);
                if (i + 1 == warmup) result.residentAfterWarmupKb = rss;
                if ((i + 1) % 250 == 0) result.residentSamples.push_back({i + 1, rss});
            }
            result.residentEndKb = residentKb();
            result.actionsAfterWarmup = std::max(0L, result.actions - warmup);
            result.allowedGrowthKb = soakAllowedGrowthKb(options, result.actionsAfterWarmup);
        }
        runner.stop();
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

int soakMain(const std::vector<std::string>& args) {
    SoakOptions options;
    OptionReader reader(args);
    std::string error;
    auto refuse = [](const std::string& why) {
        std::cerr << "lendclient: " << why << "\n";
        return 2;
    };
    // A whole number in [low, high]; anything else ("abc", "12abc", "") is refused, never read as 0.
    auto whole = [&](unsigned long long low, unsigned long long high, unsigned long long& out) {
        std::string text;
        if (!reader.value(text, error)) return false;
        char* end = nullptr;
        errno = 0;
        out = std::strtoull(text.c_str(), &end, 10);
        if (text.empty() || *end || text[0] == '-' || text[0] == '+' || errno == ERANGE || out < low || out > high) {
            error = reader.name() + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high);
            return false;
        }
        return true;
    };
    while (reader.next()) {
        const std::string& a = reader.name();
        unsigned long long n = 0;
        if (a == "--soak") {
            if (!whole(1, LONG_MAX, n)) return refuse(error);
            options.actions = static_cast<long>(n);
        } else if (a == "--seed") {
            if (!whole(0, UINT_MAX, n)) return refuse(error);
            options.seed = static_cast<unsigned>(n);
        } else if (a == "--warmup") {
            if (!whole(0, LONG_MAX, n)) return refuse(error);
            options.warmup = static_cast<long>(n);
        } else if (a == "--width") {
            std::string text;
            if (!reader.value(text, error)) return refuse(error);
            if (text != "320" && text != "375" && text != "414") return refuse("--width must be 320, 375 or 414");
            options.width = std::atof(text.c_str());
        } else if (a == "--echo" || a == "--no-login") {
            if (!reader.flag(error)) return refuse(error);
            if (a == "--echo") options.echo = true;
            else options.logIn = false;
        } else {
            std::cerr << "lendclient: unknown soak option " << reader.word()
                      << "\nusage: lendclient --soak N [--seed S] [--width 320|375|414] [--warmup N] [--echo] [--no-login]\n";
            return 2;
        }
    }
    if (options.actions <= 0) {
        std::cerr << "lendclient: --soak needs a number of actions above 0\n";
        return 2;
    }
    // With --echo the output is a script: the actions, and the summary as comments.
    if (options.echo) {
        const std::string width = std::to_string(static_cast<int>(options.width));
        std::cout << "# lendclient --soak " << options.actions << " --seed " << options.seed << " --width " << width
                  << (options.logIn ? "" : " --no-login") << ": replay with lendclient --width " << width
                  << " --data NEW-FOLDER --script FILE\n";
    }
    SoakResult r = runSoak(options, std::cout);
    if (!r.started) {
        std::cerr << "lendclient: " << r.error << "\n";
        return 1;
    }
    std::ostringstream summary;
    summary << "soak: " << r.actions << " actions, seed " << options.seed << ", " << r.seconds << " s\n"
            << "  taps " << r.taps << ", types " << r.types << ", tabs " << r.tabs << ", back " << r.backs << ", pulls "
            << r.pulls << ", answers " << r.answers << "\n"
            << "  could not act " << r.couldNotAct << ", app failures " << r.appFailures << "\n"
            << "  pages seen " << r.pagesSeen.size() << ":";
    for (auto& p : r.pagesSeen) summary << " " << p;
    summary << "\n  resident after " << std::min(options.warmup, std::max(1L, options.actions / 5)) << " actions "
            << r.residentAfterWarmupKb << " kB, at the end " << r.residentEndKb << " kB (growth "
            << (r.residentEndKb - r.residentAfterWarmupKb) << " kB, allowed " << r.allowedGrowthKb << " kB: "
            << options.allowedGrowthKb << " and " << options.allowedKbPerAction << " kB for each of the "
            << r.actionsAfterWarmup << " actions after; " << r.growthKbPerAction() << " kB an action), peak "
            << r.residentPeakKb << " kB\n";
    if (!r.residentSamples.empty()) {
        summary << "  resident by actions:";
        for (auto& [n, kb] : r.residentSamples) summary << " " << n << ":" << kb / 1024 << "MB";
        summary << "\n";
    }
    if (r.appFailures > 0) summary << "first failure: " << r.error << "\n";
    // AddressSanitizer keeps freed memory in a quarantine (256 MB by default),
    // which grows the resident size by itself: the memory check needs a small one.
    bool quarantine = false;
#if defined(__SANITIZE_ADDRESS__)
    quarantine = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    quarantine = true;
#endif
#endif
    const char* asan = std::getenv("ASAN_OPTIONS");
    const bool memoryChecked = !quarantine || (asan && std::string(asan).find("quarantine_size_mb") != std::string::npos);
    if (!memoryChecked)
        summary << "  (built with AddressSanitizer: the memory check needs ASAN_OPTIONS=quarantine_size_mb=4; not judged)\n";
    const bool ok = r.appFailures == 0 && (!memoryChecked || r.memorySettled());
    summary << (ok ? "soak: passed\n" : "soak: FAILED\n");
    std::istringstream lines(summary.str());
    for (std::string line; std::getline(lines, line);) std::cout << (options.echo ? "# " : "") << line << "\n";
    return ok ? 0 : 1;
}
