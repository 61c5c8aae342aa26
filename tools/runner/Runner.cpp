#include "Runner.h"

#include <poll.h>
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
#include <sstream>

#include "DemoService.h"
#include "Soak.h"
#include "app/AppDelegate.h"
#include "components/ImageCache.h"
#include "components/StatusOverlay.h"
#include "foundation/Defaults.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/Url.h"
#include "host/Driver.h"
#include "host/Environment.h"
#include "host/Outline.h"
#include "http/HttpClient.h"
#include "render/Render.h"
#include "services/AnalyticsClient.h"
#include "services/PushClient.h"
#include "services/ShareClient.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/TextField.h"
#include "uikit/Window.h"

namespace {

const char* const kCommandHelp =
    "commands (one per line):\n"
    "  show                      print the screen\n"
    "  tap TEXT                  tap what shows TEXT (button, label of a row, tab title, segment);\n"
    "                            else what shows the picture TEXT (tap Set_up.png); else a view of\n"
    "                            the class TEXT (tap Switch); a list is scrolled to it when needed\n"
    "  tap \"TEXT\" N              tap the N-th of several views showing TEXT (picture, class)\n"
    "  type PLACEHOLDER TEXT     type TEXT into the field with that placeholder or label\n"
    "                            (quote a placeholder with blanks: type \"a b\" TEXT)\n"
    "  clear PLACEHOLDER         empty that field, as the delete key would\n"
    "  answer BUTTON             answer the alert or action sheet on screen\n"
    "  back                      the page's own back button\n"
    "  swipe-back                the edge swipe back\n"
    "  swipe left|right          turn the pictures on screen (photo browser, banners)\n"
    "  tab N|TITLE               select a tab by index (0-3) or title\n"
    "  pull                      pull the list on screen down (refresh)\n"
    "  more                      pull the list on screen up (load more)\n"
    "  push KIND TEXT            deliver a push while the app is active (KIND: yhcz, yhtx, hk, tc)\n"
    "  fail PATH                 the demo service answers the next request for PATH (e.g. /friendsList) with 500\n"
    "  wait SECONDS              let the app run for that long\n"
    "  open CLASSNAME            open a page that no page opens\n"
    "  shot FILE.png             write a picture of the screen (twice its size in points)\n"
    "  help                      this list\n"
    "  quit                      leave\n"
    "lines starting with # are comments\n";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string skipBlanks(const std::string& s, size_t from) {
    while (from < s.size() && isBlank(s[from])) ++from;
    return s.substr(from);
}

// Reads one argument at the start of `rest`: a quoted text ("..." with \" and \\)
// or a word. Leaves `rest` at the next argument. False on an unclosed quote.
bool takeArgument(std::string& rest, std::string& out) {
    out.clear();
    if (!rest.empty() && rest[0] == '"') {
        size_t i = 1;
        for (; i < rest.size(); ++i) {
            if (rest[i] == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) {
                out.push_back(rest[++i]);
            } else if (rest[i] == '"') {
                break;
            } else {
                out.push_back(rest[i]);
            }
        }
        if (i >= rest.size()) return false;
        rest = skipBlanks(rest, i + 1);
        return true;
    }
    size_t i = 0;
    while (i < rest.size() && !isBlank(rest[i])) ++i;
    out = rest.substr(0, i);
    rest = skipBlanks(rest, i);
    return true;
}

// The whole rest as one text: a fully quoted rest loses its quotes.
bool wholeText(const std::string& rest, std::string& out) {
    if (!rest.empty() && rest[0] == '"') {
        std::string copy = rest;
        if (takeArgument(copy, out) && copy.empty()) return true;
    }
    out = rest;
    return true;
}

bool allDigits(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string lowerAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Texts from a script or the app, shown as the outline shows texts: escaped, so
// that a line never moves the cursor, clears the terminal or hides what follows.
std::string escapeControls(const std::string& s) { return Outline::escaped(s); }

// Counts characters (code points) of UTF-8 text; a stray byte counts as one.
size_t characterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The reason of a driver error, without the screen it carries (printed afresh).
std::string reasonOf(const std::exception& e) {
    std::string what = e.what();
    size_t cut = what.find("\n--- screen ---\n");
    return cut == std::string::npos ? what : what.substr(0, cut);
}

}  // namespace

// ---- the command language

RunnerCommand RunnerCommand::parse(const std::string& line) {
    using K = Kind;
    RunnerCommand c;
    std::string text = trim(line);
    if (text.empty() || text[0] == '#') return c;
    size_t verbEnd = 0;
    while (verbEnd < text.size() && !isBlank(text[verbEnd])) ++verbEnd;
    const std::string verb = lowerAscii(text.substr(0, verbEnd));
    std::string rest = skipBlanks(text, verbEnd);
    auto invalid = [&](const std::string& why) {
        RunnerCommand bad;
        bad.kind = K::Invalid;
        bad.error = why;
        return bad;
    };

    static const std::map<std::string, K> bare = {{"show", K::Show},   {"back", K::Back}, {"swipe-back", K::SwipeBack},
                                                  {"pull", K::Pull},   {"more", K::More}, {"help", K::Help},
                                                  {"quit", K::Quit},   {"exit", K::Quit}};
    if (auto it = bare.find(verb); it != bare.end()) {
        if (!rest.empty()) return invalid(verb + " takes no argument");
        c.kind = it->second;
        return c;
    }
    if ((verb == "tap" || verb == "type") && characterCount(text) > RunnerCommand::kMaxTypedLine)
        return invalid(verb + " lines take at most " + std::to_string(RunnerCommand::kMaxTypedLine) +
                       " characters (this one has " + std::to_string(characterCount(text)) + ")");
    if (verb == "tap") {
        if (rest.empty()) return invalid("tap needs the text to tap");
        c.kind = K::Tap;
        c.index = 0;
        if (rest[0] == '"') {
            if (!takeArgument(rest, c.text)) return invalid("unclosed quote");
            if (!rest.empty()) {
                if (!allDigits(rest) || std::atol(rest.c_str()) < 1) return invalid("tap \"TEXT\" N needs N from 1 on");
                c.index = std::atol(rest.c_str()) - 1;
            }
        } else {
            c.text = rest;
        }
        if (c.text.empty()) return invalid("tap needs the text to tap");
        return c;
    }
    if (verb == "type") {
        if (!takeArgument(rest, c.field)) return invalid("unclosed quote");
        if (c.field.empty()) return invalid("type needs a field (its placeholder or label) and a text");
        c.kind = K::Type;
        wholeText(rest, c.text);
        return c;
    }
    if (verb == "swipe") {
        wholeText(rest, c.text);
        c.text = lowerAscii(c.text);
        if (c.text != "left" && c.text != "right") return invalid("swipe needs a direction: left or right");
        c.kind = K::Swipe;
        return c;
    }
    if (verb == "clear") {
        if (!takeArgument(rest, c.field)) return invalid("unclosed quote");
        if (c.field.empty() || !rest.empty()) return invalid("clear needs one field (its placeholder, label or text)");
        c.kind = K::Clear;
        return c;
    }
    if (verb == "answer") {
        wholeText(rest, c.text);
        if (c.text.empty()) return invalid("answer needs the button's title");
        c.kind = K::Answer;
        return c;
    }
    if (verb == "tab") {
        wholeText(rest, c.text);
        if (c.text.empty()) return invalid("tab needs an index or a title");
        c.kind = K::Tab;
        if (allDigits(c.text)) {
            c.index = std::atol(c.text.c_str());
            c.text.clear();
        }
        return c;
    }
    if (verb == "push") {
        if (!takeArgument(rest, c.field)) return invalid("unclosed quote");
        if (c.field.empty()) return invalid("push needs a kind (yhcz, yhtx, hk, tc) and a text");
        static const std::vector<std::string> kinds = {"yhcz", "yhtx", "hk", "tc"};
        if (std::find(kinds.begin(), kinds.end(), c.field) == kinds.end())
            return invalid("unknown push kind \"" + c.field + "\" (yhcz, yhtx, hk or tc)");
        c.kind = K::Push;
        wholeText(rest, c.text);
        return c;
    }
    if (verb == "fail") {
        if (!takeArgument(rest, c.text)) return invalid("unclosed quote");
        if (c.text.empty() || c.text[0] != '/' || !rest.empty())
            return invalid("fail needs one service path, such as /friendsList");
        c.kind = K::Fail;
        return c;
    }
    if (verb == "wait") {
        char* end = nullptr;
        double s = std::strtod(rest.c_str(), &end);
        if (rest.empty() || *end || !std::isfinite(s) || s < 0 || s > 3600)
            return invalid("wait needs a number of seconds (0 to 3600)");
        c.kind = K::Wait;
        c.seconds = s;
        return c;
    }
    if (verb == "shot") {
        wholeText(rest, c.text);
        if (c.text.empty()) return invalid("shot needs a file name (FILE.png)");
        c.kind = K::Shot;
        return c;
    }
    if (verb == "open") {
        if (!takeArgument(rest, c.text)) return invalid("unclosed quote");
        if (c.text.empty() || !rest.empty()) return invalid("open needs one class name");
        c.kind = K::Open;
        return c;
    }
    return invalid("unknown command \"" + verb + "\" (help lists the commands)");
}

// ---- the runner

Runner::Runner(Options options, std::ostream& out) : options_(std::move(options)), out_(out) {
    registerOpenablePages(pages_);
}

Runner::~Runner() { stop(); }

bool Runner::start(std::string* error) {
    auto failed = [&](const std::string& why) {
        if (error) *error = why;
        stop();
        return false;
    };
    if (started_) return true;
    if (options_.width != 320 && options_.width != 375 && options_.width != 414)
        return failed("the screen width must be 320, 375 or 414");

    // The data folder holds the defaults store (and the demo service's state), for
    // its owner only; one that cannot take them is refused before anything of the
    // app starts, so that no login seems to work and is lost at the next start.
    std::filesystem::path dir = options_.dataDir.empty() ? std::filesystem::path(".lendclient") : std::filesystem::path(options_.dataDir);
    if (std::string why; !Paths::preparePrivateFolder(dir.string(), &why))
        return failed("the data folder cannot be used: " + why);
    // One runner to a folder: a second one would save its own copy of the demo's
    // state over the first one's, and what the first did would be lost.
    std::string why;
    bool inUse = false;
    if (!folderLock_.lock(dir.string(), &why, &inUse)) {
        return failed(inUse ? "the data folder " + dir.string() +
                                  " is in use by another lendclient; give this one a folder of its own with --data DIR"
                            : "the data folder cannot be used: " + why);
    }
    // Ours now: what a killed run left halfway written goes.
    for (const char* name : {"defaults.json", "demo-service.json", ".write-check"}) Paths::removeStaleTemporaries((dir / name).string());

    Environment::shared().reset(Environment::Clock::Real);
    AppDelegate::registerApp();
    started_ = true;
    Log::setQuiet(options_.quietLog);

    if (options_.service.empty()) {
        DemoService::Options demo;
        demo.dataDir = options_.demoDataDir;
        demo.stateFile = (dir / "demo-service.json").string();
        demo_ = std::make_unique<DemoService>(demo);
        if (!demo_->start()) return failed("the demo service cannot listen on 127.0.0.1");
        serviceRoot_ = demo_->baseUrl();
    } else {
        std::string root = options_.service;
        while (!root.empty() && root.back() == '/') root.pop_back();
        if (root.size() >= 5 && root.compare(root.size() - 5, 5, "/rest") == 0) root.resize(root.size() - 5);
        std::string scheme = Url::scheme(root);
        if ((scheme != "http" && scheme != "https") || Url::host(root).empty())
            return failed("--service needs an http or https address, such as http://127.0.0.1:8080");
        serviceRoot_ = root;
    }
    Settings::set("service.base", serviceRoot_ + "/rest");
    Settings::set("picture.base", serviceRoot_ + "/mobile");
    Settings::set("web.host", Url::host(serviceRoot_));
    // The payment screen confirms a payment at the gateway beside the service.
    Settings::set("webpay.gateway", serviceRoot_ + "/gateway");
    HttpClient::setDefaultTimeout(60);

    defaults_ = Defaults::openFile((dir / "defaults.json").string());
    if (!defaults_->openNote().empty()) std::cerr << "lendclient: " << defaults_->openNote() << std::endl;
    Settings::set("data.dir", dir.string());  // the installation's other files (the advertising identifier)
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
    if (!defaults_ || defaults_->synchronize() || settingsLost_) return;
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
    // Written after every command, so a login survives even a killed runner.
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
    auto top = driver_->topController();
    if (auto nav = top ? top->navigationController() : nullptr) {
        page->hidesBottomBarWhenPushed = true;
        nav->pushViewController(page, true);
    } else if (auto from = window_ ? window_->topPresentedController() : nullptr) {
        from->presentViewController(NavigationController::withRoot(page), true);
    } else {
        throw DriverError("no page on screen to open it from");
    }
    settle();
}

void Runner::act(const RunnerCommand& c) {
    using K = RunnerCommand::Kind;
    Driver& d = *driver_;
    switch (c.kind) {
    case K::Show:
        break;
    case K::Tap:
        d.tap(c.text, static_cast<size_t>(c.index < 0 ? 0 : c.index));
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
    if (c.kind != RunnerCommand::Kind::Type || c.text.empty()) return trim(line);
    // Text typed into a secure field shows as bullets; so does text for a field not
    // found, which may be a mistyped password field.
    auto field = driver_ ? driver_->findField(c.field) : nullptr;
    if (field && !field->secureTextEntry) return trim(line);
    std::string t = trim(line), rest = t, verb, name;
    takeArgument(rest, verb);
    takeArgument(rest, name);
    std::string bullets;
    for (unsigned char ch : c.text)
        if ((ch & 0xC0) != 0x80) bullets += "\u2022";  // one per character
    return t.substr(0, t.size() - rest.size()) + bullets;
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
        out_ << kCommandHelp;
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
        fail(reasonOf(e));
    } catch (const std::exception& e) {
        fail(std::string("the app failed: ") + e.what());
    }
    try {
        settleAfterCommand();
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

// ---- reading lines

void LineReader::feed(const char* data, size_t size) {
    const char* end = data + size;
    while (data < end) {
        const char* nl = static_cast<const char*>(std::memchr(data, '\n', static_cast<size_t>(end - data)));
        const size_t piece = static_cast<size_t>((nl ? nl : end) - data);
        length_ += piece;
        if (!skipping_ && length_ > limit_) {
            // Past the limit: only the first bytes are kept, to name the line.
            skipping_ = true;
            partial_.resize(std::min(partial_.size(), kShownBytes));
        }
        if (!skipping_) partial_.append(data, piece);
        else if (partial_.size() < kShownBytes) partial_.append(data, std::min(piece, kShownBytes - partial_.size()));
        if (!nl) return;
        endLine();
        data = nl + 1;
    }
}

void LineReader::endLine() {
    if (head_ == ready_.size()) {
        ready_.clear();
        head_ = 0;
    }
    Line& line = ready_.emplace_back();
    line.refused = skipping_;
    line.bytes = length_;
    line.text.swap(partial_);
    partial_.clear();
    skipping_ = false;
    length_ = 0;
}

void LineReader::finish() {
    if (!partial_.empty() || skipping_) endLine();
}

bool LineReader::next(Line& line) {
    if (head_ >= ready_.size()) return false;
    line = std::move(ready_[head_++]);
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
        const std::streamsize n = in.rdbuf() ? in.rdbuf()->sgetn(chunk, sizeof chunk) : 0;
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
                    eof = true;
                    reader.finish();
                }
            } else if (ready < 0 && errno != EINTR) {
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

// ---- the command line

std::string Runner::usage() {
    return std::string(
               "usage: lendclient [--service URL] [--width 320|375|414] [--data DIR] [--script FILE] [--shots DIR]\n"
               "  --service URL   the operator's service (its root, with /rest and /mobile below it);\n"
               "                  default: the demo service, started in-process on a free loopback port\n"
               "  --width N       screen width in points: 320, 375 (default) or 414\n"
               "  --data DIR      folder of the app's stored settings (default: $HOME/.lendclient)\n"
               "  --script FILE   read the commands from FILE; exit status 1 when any of them failed\n"
               "                  (or the settings could not be saved)\n"
               "  --shots DIR     write a picture of the screen after each command into DIR (001-show.png, ...)\n"
               "Without --script the commands come from the prompt, or from standard input when it is not a terminal.\n\n") +
           kCommandHelp;
}

bool Runner::parseArguments(const std::vector<std::string>& args, Options& options, std::string& script,
                            std::string& shots, bool& help, std::string& error) {
    help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (name == "--help" || name == "-h") {
            help = true;
            continue;
        }
        static const std::vector<std::string> withValue = {"--service", "--width", "--data", "--script", "--shots"};
        if (std::find(withValue.begin(), withValue.end(), name) == withValue.end()) {
            error = "unknown option " + args[i];
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (name == "--service") {
            options.service = value;
        } else if (name == "--width") {
            if (value != "320" && value != "375" && value != "414") {
                error = "--width must be 320, 375 or 414";
                return false;
            }
            options.width = std::atof(value.c_str());
        } else if (name == "--data") {
            options.dataDir = value;
        } else if (name == "--script") {
            script = value;
        } else if (name == "--shots") {
            shots = value;
        }
    }
    return true;
}

int runnerMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (std::find(args.begin(), args.end(), "--soak") != args.end()) return soakMain(args);
    Runner::Options options;
    const char* home = std::getenv("HOME");
    options.dataDir = std::string(home && *home ? home : ".") + "/.lendclient";
    std::string script, shots, error;
    bool help = false;
    if (!Runner::parseArguments(args, options, script, shots, help, error)) {
        std::cerr << "lendclient: " << error << "\n" << Runner::usage();
        return 2;
    }
    if (help) {
        std::cout << Runner::usage();
        return 0;
    }
    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::cerr << "lendclient: cannot read " << script << "\n";
            return 2;
        }
    }
    const bool terminal = script.empty() && ::isatty(0);
    options.echo = !terminal;
    options.shotsDir = shots;
    options.announce = true;

    Runner runner(options, std::cout);
    if (!runner.start(&error)) {
        std::cerr << "lendclient: " << error << "\n";
        return 1;
    }
    int failures = 0;
    if (!script.empty()) failures = runner.run(file);
    else failures = runner.runInteractive(0, terminal);
    runner.stop();
    if (!terminal && failures > 0) std::cerr << "lendclient: " << failures << " command(s) could not act\n";
    if (runner.settingsLost() || runner.demoStateLost()) return 1;  // told on stderr when it happened
    if (terminal) return 0;
    return failures > 0 ? 1 : 0;
}
