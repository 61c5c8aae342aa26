#include "Runner.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <system_error>

#include "DemoService.h"
#include "app/AppDelegate.h"
#include "components/ImageCache.h"
#include "components/StatusOverlay.h"
#include "foundation/Defaults.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "host/Driver.h"
#include "host/Environment.h"
#include "http/HttpClient.h"
#include "render/Render.h"
#include "services/AnalyticsClient.h"
#include "services/PushClient.h"
#include "services/ShareClient.h"
#include "uikit/Application.h"
#include "uikit/Screen.h"
#include "uikit/TextField.h"
#include "uikit/Window.h"

namespace {

// Texts from a script or the app, shown as the outline shows texts: escaped, so
// that a line never moves the cursor, clears the terminal or hides what follows.
std::string escapeControls(const std::string& s) { return text::escapedForLine(s); }

// The reason of a driver error, without the screen it carries (printed afresh).
std::string reasonOf(const std::string& what) {
    size_t cut = what.find("\n--- screen ---\n");
    return cut == std::string::npos ? what : what.substr(0, cut);
}

// The service's root as given, without a trailing "/" or "/rest".
std::string serviceRootOf(std::string root) {
    while (!root.empty() && root.back() == '/') root.pop_back();
    if (root.size() >= 5 && root.compare(root.size() - 5, 5, "/rest") == 0) root.resize(root.size() - 5);
    return root;
}

std::string dataFolderOf(const Runner::Options& options) { return options.dataDir.empty() ? ".lendclient" : options.dataDir; }

// The damaged copies (Paths::keepAside: "<file>.damaged", "<file>.damaged.N") of
// the files the app reads back, by name, with their inodes. A copy kept aside
// during a run is an inode that no copy had at the start: past the last number the
// older copies move down one, and a name alone would not tell.
std::map<std::string, unsigned long> damagedCopies(const std::filesystem::path& folder) {
    std::map<std::string, unsigned long> copies;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        for (const char* file : {Paths::DataFile::kSettings, Paths::DataFile::kDemoState,
                                 Paths::DataFile::kAdvertisingIdentifier}) {
            const std::string stem = std::string(file) + ".damaged";
            if (name.compare(0, stem.size(), stem) != 0) continue;
            const std::string number = name.substr(stem.size());
            if (!number.empty() && (number.size() < 2 || number[0] != '.' ||
                                    number.find_first_not_of("0123456789", 1) != std::string::npos))
                continue;
            struct stat st {};
            if (::lstat(entry.path().c_str(), &st) == 0) copies[name] = static_cast<unsigned long>(st.st_ino);
        }
    }
    return copies;
}

}  // namespace


Runner::Runner(Options options, std::ostream& out) : options_(std::move(options)), out_(out) {
    registerOpenablePages(pages_);
}

Runner::~Runner() { stop(); }

bool Runner::checkOptions(const Options& options, std::string* error) {
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (options.width != 320 && options.width != 375 && options.width != 414)
        return refuse("the screen width must be 320, 375 or 414");
    if (!options.service.empty()) {
        const std::string root = serviceRootOf(options.service);
        const std::string scheme = Url::scheme(root);
        if ((scheme != "http" && scheme != "https") || Url::host(root).empty())
            return refuse("--service needs an http or https address, such as http://127.0.0.1:8080 (not " +
                          escapeControls(options.service) + ")");
    }
    // The folder for a picture after each command is the run's own: made when missing.
    if (std::string why; !options.shotsDir.empty() && !Paths::prepareWritableFolder(options.shotsDir, &why))
        return refuse("the folder for the pictures cannot be used: " + why);
    // The data folder holds the defaults store (and the demo service's state), for
    // its owner only; one that cannot take them is refused before anything of the
    // app starts, so that no login seems to work and is lost at the next start.
    if (std::string why; !Paths::preparePrivateFolder(dataFolderOf(options), &why))
        return refuse("the data folder cannot be used: " + why);
    return true;
}

bool Runner::start(std::string* error) {
    auto failed = [&](const std::string& why) {
        if (error) *error = why;
        stop();
        return false;
    };
    if (started_) return true;
    if (std::string why; !checkOptions(options_, &why)) return failed(why);

    const std::filesystem::path dir = dataFolderOf(options_);
    // One runner to a folder: a second one would save its own copy of the demo's
    // state over the first one's, and what the first did would be lost.
    std::string why;
    bool inUse = false;
    if (!folderLock_.lock(dir.string(), &why, &inUse)) {
        return failed(inUse ? "the data folder " + dir.string() +
                                  " is in use by another lendclient; give this one a folder of its own with --data DIR"
                            : "the data folder cannot be used: " + why);
    }
    // Ours now: what a killed run left halfway written goes, of every file the app keeps there.
    Paths::sweepDataFolder(dir.string());
    damagedAtStart_ = damagedCopies(dir);
    setAside_.clear();

    Environment::shared().reset(Environment::Clock::Real);
    AppDelegate::registerApp();
    started_ = true;
    Log::setQuiet(options_.quietLog);

    if (options_.service.empty()) {
        DemoService::Options demo;
        demo.dataDir = options_.demoDataDir;
        demo.stateFile = (dir / Paths::DataFile::kDemoState).string();
        demo_ = std::make_unique<DemoService>(demo);
        if (!demo_->start()) return failed("the demo service cannot listen on 127.0.0.1");
        serviceRoot_ = demo_->baseUrl();
    } else {
        serviceRoot_ = serviceRootOf(options_.service);
    }
    Settings::set("service.base", serviceRoot_ + "/rest");
    Settings::set("picture.base", serviceRoot_ + "/mobile");
    Settings::set("web.host", Url::host(serviceRoot_));
    // The payment screen confirms a payment at the gateway beside the service.
    Settings::set("webpay.gateway", serviceRoot_ + "/gateway");
    HttpClient::setDefaultTimeout(60);

    defaults_ = Defaults::openFile((dir / Paths::DataFile::kSettings).string());
    if (!defaults_->openNote().empty()) std::cerr << "lendclient: " << defaults_->openNote() << std::endl;
    Settings::set("data.dir", dir.string());  // the installation's other files (the advertising identifier)
    // Written once a command, by saveSettings(), whatever the app's pages ask.
    defaults_->holdWrites(true);
    Defaults::setStandard(defaults_);

    Screen::setWidth(options_.width);
    Application::shared().systemVersion = "9.0";
    if (options_.announce)
        std::cerr << "lendclient: the app runs on " << serviceRoot_
                  << (demo_ ? " (the demo service; demo user 13800000000, login password abc12345)" : "")
                  << ", screen width " << options_.width << ", data in " << dir.string() << std::endl;
    driver_ = std::make_unique<Driver>([this] { return window_; }, [this] { settle(); });

    // Launched as the phone launches it: the delegate, a window, no launch options.
    try {
        window_ = Environment::shared().launch(Value());
        settleAfterCommand();
    } catch (const std::exception& e) {
        return failed(std::string("the app failed to launch: ") + e.what());
    }
    return true;
}

void Runner::stop() {
    if (!started_) {
        folderLock_.unlock();
        return;
    }
    started_ = false;
    HttpClient::shared().cancelAll();
    try {
        RunLoop::main().runUntilIdle(2);
    } catch (const std::exception&) {
    }
    saveSettings();
    window_.reset();
    Environment::shared().reset(Environment::Clock::Real);
    defaults_.reset();
    driver_.reset();
    if (demo_) {
        demo_->stop();
        demoStateLost_ = demoStateLost_ || demo_->stateLost();
    }
    demo_.reset();
    std::set<unsigned long> before;
    for (const auto& [name, inode] : damagedAtStart_) before.insert(inode);
    for (const auto& [name, inode] : damagedCopies(dataFolderOf(options_)))
        if (!before.count(inode)) setAside_.push_back(name);
    folderLock_.unlock();
}

void Runner::settle() {
    if (!RunLoop::main().runUntilIdle(options_.watchdog)) stillBusy();
}

// A command that leaves the app busy past the watchdog failed, once per command.
void Runner::stillBusy() {
    if (busyTold_) return;
    busyTold_ = true;
    std::ostringstream why;
    why << "the app is still busy after " << options_.watchdog << " s";
    fail(why.str());
}

// A failed write of the settings is told once, on stderr, and fails the run.
void Runner::saveSettings() {
    if (!defaults_ || defaults_->flush() || settingsLost_) return;
    settingsLost_ = true;
    std::cerr << "lendclient: " << defaults_->lastError() << "; what the app stores is lost at the next start" << std::endl;
}

void Runner::settleAfterCommand() {
    auto& loop = RunLoop::main();
    settle();
    // Then what the app itself has due shortly (a fade ending, a one-shot timer,
    // a delayed pop), each at its time; the command returns as soon as nothing
    // is. Repeating timers (countdowns, carousels) hold no command.
    const double horizon = loop.now() + options_.settleExtra;
    // Bounded in real time too: work that keeps scheduling itself at once would
    // never let a virtual clock reach the horizon.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(options_.watchdog);
    for (double due = loop.nextOneShotDueTime(); due <= horizon && std::chrono::steady_clock::now() < giveUp;
         due = loop.nextOneShotDueTime()) {
        loop.advance(std::max(0.0, due - loop.now()));  // on either clock, real or virtual
        settle();
    }
    settle();
    // Written after every command, once, so a login and a tab switch survive
    // even a killed runner (synced to disk when the session changed).
    saveSettings();
}

std::string Runner::screen() const { return driver_ ? driver_->outline() : ""; }

void Runner::printScreen() {
    std::string s = screen();
    out_ << s;
    if (!s.empty() && s.back() != '\n') out_ << '\n';
    out_.flush();
}

void Runner::fail(const std::string& why) {
    ++failures_;
    out_ << "! " << escapeControls(why) << "\n";
}

void Runner::push(const std::string& kind, const std::string& text) {
    auto& application = Application::shared();
    Value payload = Value::object({{"aps", Value::object({{"alert", text}})}, {"test", kind}});
    application.applicationState = ApplicationState::Active;
    if (auto d = application.delegate()) d->didReceiveRemoteNotification(application, payload);
    settle();
}

void Runner::open(const std::string& className) {
    auto it = pages_.find(className);
    if (it == pages_.end()) {
        std::string known;
        for (auto& [name, factory] : pages_) known += (known.empty() ? "" : ", ") + name;
        throw DriverError("no page \"" + className + "\" can be opened" +
                          (known.empty() ? std::string(" (none registered)") : " (known: " + known + ")"));
    }
    if (auto a = Application::shared().topAlert()) throw DriverError("cannot open a page: an alert \"" + a->title() + "\" covers the screen");
    if (Application::shared().topSheet()) throw DriverError("cannot open a page: an action sheet covers the screen");
    auto page = it->second();
    if (!page) throw DriverError("the page \"" + className + "\" could not be made");
    if (!openPage(page, [this] { return driver_->topController(); }))
        throw DriverError("no page on screen to open it from");
    settle();
}

void Runner::act(const RunnerCommand& c) {
    using K = RunnerCommand::Kind;
    Driver& d = *driver_;
    switch (c.kind) {
    case K::Show:
        break;
    case K::Tap:
        d.tap(c.text, Driver::TapOptions{static_cast<size_t>(c.index < 0 ? 0 : c.index), c.settle});
        break;
    case K::Type:
        d.type(c.field, c.text);
        break;
    case K::Clear:
        d.clear(c.field);
        break;
    case K::Answer:
        d.answer(c.text);
        break;
    case K::Back:
        d.back();
        break;
    case K::SwipeBack:
        if (!d.swipeBack()) throw DriverError("nothing to swipe back to");
        break;
    case K::Swipe:
        d.swipe(c.text == "left" ? SwipeDirection::Left : SwipeDirection::Right);
        break;
    case K::Tab:
        if (c.index >= 0) d.tab(c.index);
        else d.tab(c.text);
        break;
    case K::Pull:
        if (!d.pull()) throw DriverError("the list did not start refreshing (it already is, or cannot be pulled)");
        break;
    case K::More:
        if (!d.pullUp()) throw DriverError("the list on screen has nothing more to load (no load-more footer)");
        break;
    case K::Push:
        push(c.field, c.text);
        break;
    case K::Fail:
        if (!demo_) throw DriverError("fail works on the built-in demo service only");
        demo_->failNext(c.text);
        out_ << "(the next request for " << c.text << " fails)\n";
        break;
    case K::Slow:
        if (!demo_) throw DriverError("slow works on the built-in demo service only");
        demo_->slowNext(c.text, c.seconds);
        out_ << "(the next request for " << c.text << " is answered " << c.seconds << " s later)\n";
        break;
    case K::Wait:
        RunLoop::main().advance(c.seconds);
        break;
    case K::Open:
        open(c.text);
        break;
    case K::Shot: {
        std::string error;
        if (!Render::shot(window_, c.text, &error)) throw DriverError("no picture: " + error);
        out_ << "(picture in " << c.text << ")\n";
        break;
    }
    default:
        break;
    }
}

std::string Runner::echoed(const std::string& line, const RunnerCommand& c) const {
    // Text typed into a secure field shows as bullets; so does text for a field not
    // found, which may be a mistyped password field.
    bool secret = false;
    if (c.kind == RunnerCommand::Kind::Type && !c.text.empty()) {
        auto field = driver_ ? driver_->findField(c.field) : nullptr;
        secret = !field || field->secureTextEntry;
    }
    return c.shownLine(line, secret);
}

bool Runner::execute(const std::string& line) {
    using K = RunnerCommand::Kind;
    RunnerCommand c = RunnerCommand::parse(line);
    if (c.kind == K::Nothing) return true;
    const std::string shown = echoed(line, c);
    if (options_.echo) out_ << "> " << escapeControls(shown) << "\n";
    busyTold_ = false;
    switch (c.kind) {
    case K::Invalid:
        fail(c.error);
        out_.flush();
        return true;
    case K::Quit:
        return false;
    case K::Help:
        out_ << RunnerCommand::help();
        out_.flush();
        return true;
    default:
        break;
    }
    if (!started_) {
        fail("the app is not running");
        return true;
    }
    try {
        act(c);
    } catch (const DriverError& e) {
        fail(reasonOf(e.message()));
    } catch (const std::exception& e) {
        fail(std::string("the app failed: ") + e.what());
    }
    // `tap!` prints the screen as the tap left it: what it started is still under way.
    const bool settles = c.kind != K::Tap || c.settle;
    try {
        if (settles) settleAfterCommand();
    } catch (const std::exception& e) {
        fail(std::string("the app failed: ") + e.what());
    }
    printScreen();
    if (!options_.shotsDir.empty()) {
        std::string error, file = Render::stepFileName(options_.shotsDir, ++steps_, shown);
        if (!Render::shot(window_, file, &error)) fail("no picture: " + error);
    }
    return true;
}

bool Runner::execute(const LineReader::Line& line) {
    if (!line.refused) return execute(line.text);
    // Named by its first characters (whole ones), never run.
    size_t cut = std::min(line.text.size(), LineReader::kShownBytes);
    while (cut > 0 && cut < line.text.size() && (static_cast<unsigned char>(line.text[cut]) & 0xC0) == 0x80) --cut;
    if (options_.echo) out_ << "> " << escapeControls(line.text.substr(0, cut)) << "\u2026\n";
    fail("lines take at most " + std::to_string(RunnerCommand::kMaxLineBytes) + " bytes (this one has " +
         std::to_string(line.bytes) + "); it was not run");
    out_.flush();
    return true;
}

int Runner::run(std::istream& in) {
    LineReader reader;
    LineReader::Line line;
    char chunk[65536];
    for (bool more = true; more;) {
        std::streamsize n = 0;
        // A stream buffer throws on a read error whatever the stream's mask says:
        // the input ends there, and the command line tells why.
        try {
            n = in.rdbuf() ? in.rdbuf()->sgetn(chunk, sizeof chunk) : 0;
        } catch (const std::system_error& e) {
            inputError_ = e.code().message();
        } catch (const std::exception& e) {
            inputError_ = e.what();
        }
        if (n > 0) reader.feed(chunk, static_cast<size_t>(n));
        else {
            reader.finish();
            more = false;
        }
        while (reader.next(line))
            if (!execute(line)) return failures_;
    }
    return failures_;
}

int Runner::runInteractive(int fd, bool prompt) {
    if (prompt) {
        printScreen();
        out_ << "(help lists the commands)\n";
    }
    LineReader reader;
    LineReader::Line line;
    bool eof = false;
    for (;;) {
        if (prompt) out_ << "> " << std::flush;
        while (!reader.next(line)) {
            if (eof) {
                if (prompt) out_ << "\n";
                return failures_;
            }
            pollfd p{fd, POLLIN, 0};
            int ready = ::poll(&p, 1, 0);
            if (ready > 0) {
                char chunk[65536];
                ssize_t n = ::read(fd, chunk, sizeof chunk);
                if (n > 0) {
                    reader.feed(chunk, static_cast<size_t>(n));
                } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                    if (n < 0) inputError_ = std::strerror(errno);
                    eof = true;
                    reader.finish();
                }
            } else if (ready < 0 && errno != EINTR) {
                inputError_ = std::strerror(errno);
                eof = true;
                reader.finish();
            } else {
                // The app keeps running while it waits for the next line.
                try {
                    RunLoop::main().runOnce(0.05);
                } catch (const std::exception& e) {
                    fail(std::string("the app failed: ") + e.what());
                }
            }
        }
        if (!execute(line)) return failures_;
    }
}

