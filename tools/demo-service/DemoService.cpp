#include "DemoService.h"
#include "SourcePaths.h"

#include <httplib.h>

#include "KeptAliveServer.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "DemoState.h"
#include "foundation/Crypto.h"
#include "foundation/Paths.h"
#include "foundation/Text.h"
#include "foundation/Url.h"

namespace {

// The most a request's body may hold, as sent and as unpacked.
constexpr size_t kMaxRequestBody = size_t{1} << 20;

// Matches every path, newlines (from %0A) included.
const char kAnyPath[] = "[\\s\\S]*";

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::map<std::string, std::string> fieldMap(std::string_view text) {
    std::map<std::string, std::string> out;
    for (auto& [k, v] : Url::parseQuery(text, true)) out.emplace(k, v);  // the first of a name wins
    return out;
}

uint32_t crc32(const std::string& bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

uint32_t adler32(const std::string& bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void putBE32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void chunk(std::string& png, const char* type, const std::string& data) {
    putBE32(png, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    putBE32(png, crc32(body));
}

// A calm colour per picture path, so different pictures look different.
unsigned colourFor(const std::string& path) {
    static const unsigned palette[] = {0xff7f00, 0xfd7c1a, 0x0a55af, 0x24a22d, 0xfd8157, 0x8e6bd1, 0x3aa3c9, 0xb5b5b5};
    size_t h = std::hash<std::string>{}(path);
    return palette[h % (sizeof palette / sizeof palette[0])];
}

}  // namespace

std::string DemoService::solidPng(unsigned rgb, unsigned size) {
    if (size == 0) size = 1;
    if (size > 64) size = 64;  // one stored deflate block holds it
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBE32(header, size);
    putBE32(header, size);
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    chunk(png, "IHDR", header);

    std::string raw;
    for (unsigned y = 0; y < size; ++y) {
        raw.push_back('\0');  // filter: none
        for (unsigned x = 0; x < size; ++x) {
            raw.push_back(static_cast<char>((rgb >> 16) & 0xff));
            raw.push_back(static_cast<char>((rgb >> 8) & 0xff));
            raw.push_back(static_cast<char>(rgb & 0xff));
        }
    }
    // zlib stream with one stored (uncompressed) block: no zlib needed to write it.
    std::string z = "\x78\x01";
    z.push_back('\x01');  // final block, stored
    uint16_t len = static_cast<uint16_t>(raw.size());
    z.push_back(static_cast<char>(len & 0xff));
    z.push_back(static_cast<char>(len >> 8));
    z.push_back(static_cast<char>(~len & 0xff));
    z.push_back(static_cast<char>((~len >> 8) & 0xff));
    z += raw;
    putBE32(z, adler32(raw));
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

bool DemoService::usableSampleFolder(const std::string& dir, std::string* why) {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    struct stat st {};
    if (dir.empty()) return refuse("no folder name");
    if (::stat(dir.c_str(), &st) != 0) return refuse(dir + ": " + std::strerror(errno));
    if (!S_ISDIR(st.st_mode)) return refuse(dir + ": " + std::strerror(ENOTDIR));
    for (const char* name : {"products.json", "demo-user.json"}) {
        const std::string path = dir + "/" + name;
        const Paths::StoredFile file = Paths::readStoredFile(path);
        using Status = Paths::StoredFile::Status;
        if (file.status == Status::Missing) return refuse(dir + " holds no " + name + " (the sample data)");
        if (file.status != Status::Read) return refuse(path + ": " + file.reason);
        bool json = false;
        Value::parse(file.bytes, &json);
        if (!json) return refuse(path + " is not JSON");
    }
    return true;
}

class DemoService::Impl {
public:
    explicit Impl(Options options) : options_(std::move(options)) {
        state_.dataDir = options_.dataDir.empty() ? LC_DEMO_DATA_DIR : options_.dataDir;
        state_.logLine = [this](const std::string& line) { log(line); };
        state_.seed();
        {
            // The print of the sample data, whatever today is.
            DemoState fixed;
            fixed.dataDir = state_.dataDir;
            fixed.seedAsOf(0);
            seedPrint_ = Crypto::sha256Hex(fixed.snapshot().toJson());
        }
        if (!options_.stateFile.empty()) restoreState();
        // The first-start report of a new installation: noted, nothing to answer.
        router_.post("/firstStarting", [](const DemoRequest&, const DemoState&) { return DemoResponse::ok(); });
        registerAccountEndpoints(router_);
        registerInvestEndpoints(router_);
        registerWalletEndpoints(router_);
        registerContentEndpoints(router_);
        setUpServer();
    }

    ~Impl() { stop(); }

    bool start() {
        if (thread_.joinable()) return true;
        port_ = options_.port > 0 ? (http_.bind_to_port("127.0.0.1", options_.port) ? options_.port : -1)
                                  : http_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            port_ = 0;
            return false;
        }
        state_.baseUrl = "http://127.0.0.1:" + std::to_string(port_);
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        // The socket already listens; wait for the accept loop so that an early
        // stop() is seen by it. Bounded: the loop starts at once.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!http_.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        return true;
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(slowMu_);
            stopping_ = true;
        }
        slowWake_.notify_all();
        if (!thread_.joinable()) return;
        http_.shutDown();
        thread_.join();
        // What was changed outside requests (a host changing the state directly).
        std::lock_guard<std::recursive_mutex> lock(state_.mu);
        keepState("the stop");
    }

    bool running() const { return thread_.joinable() && http_.is_running(); }

    void log(const std::string& line) {
        if (options_.log) {
            options_.log(line);
            return;
        }
        static std::mutex mutex;
        std::lock_guard<std::mutex> lock(mutex);
        // Paths and fields come from the client: on one line, shown as they are.
        std::fprintf(stderr, "demo-service: %s\n", text::escapedForLine(line).c_str());
        std::fflush(stderr);
    }

    // After a request that may have changed the state (its handler is no reader,
    // or the days brought something: DemoState::passTime), with the state's lock
    // held: when the state changed (its revision moved), it is written (a
    // temporary file renamed over the old one, readable by its owner only: it
    // holds passwords and tokens) before the answer goes out. False when the
    // write failed: the state is then put back as it was before the request,
    // which fails, so that no answer tells of something a restart would not
    // find. A failure is told once, until a write succeeds again. As the app's
    // settings: a change of the sessions (a login, a logout) is synced to disk, to
    // outlive a crash of the machine as the app's stored token does; any other
    // change is renamed into place unsynced, which a killed process (the runner
    // with its service) does not lose.
    bool keepState(const std::string& after) {
        if (options_.stateFile.empty()) return true;
        if (state_.revision() == keptRevision_) {
#ifndef NDEBUG
            // A change that did not count itself would be lost at the next
            // restart: the builds that tests run make sure none is missed.
            if (state_.snapshot().toJson() != keptText_) {
                // Told where it is seen whatever the log is (a test's may drop it).
                std::fprintf(stderr, "demo-service: the state changed without its revision moving (%s): a change not counted\n",
                             text::escapedForLine(after).c_str());
                std::abort();
            }
#else
            (void)after;
#endif
            return true;
        }
        std::string text = state_.snapshot().toJson();
        std::string error;
        const auto durability = state_.sessions == keptSessions_ ? Paths::Durability::Process : Paths::Durability::Disk;
        if (DemoState::saveFile(options_.stateFile, seedPrint_, text, &error, durability)) {
            keptText_ = std::move(text);
            keptRevision_ = state_.revision();
            keptSessions_ = state_.sessions;
            saveFailed_ = false;
            return true;
        }
        if (!saveFailed_) log("cannot save the state to " + options_.stateFile + ": " + error);
        saveFailed_ = true;
        stateLost_ = true;
        state_.restore(Value::parse(keptText_));
        keptRevision_ = state_.revision();
        return false;
    }

    void restoreState() {
        std::string note;
        const DemoState::Loaded loaded = state_.loadFile(options_.stateFile, seedPrint_, &note);
        if (!note.empty()) log(note);
        if (loaded != DemoState::Loaded::Missing && loaded != DemoState::Loaded::Restored) stateLost_ = true;
        // What is on disk now, or the seeded state that a first request's change is measured from.
        keptText_ = state_.snapshot().toJson();
        keptRevision_ = state_.revision();
        keptSessions_ = state_.sessions;
    }

    Options options_;
    std::string seedPrint_;
    std::string keptText_;      // the state as last written or read (its snapshot's JSON), put back when a write fails
    unsigned long long keptRevision_ = 0;  // ... and its revision
    std::map<std::string, std::string> keptSessions_;  // ... and its sessions
    bool saveFailed_ = false;   // the last write failed (told once)
    std::atomic<bool> stateLost_{false};  // a write failed during this run
    DemoState state_;
    DemoRouter router_;
    KeptAliveServer http_;
    std::thread thread_;
    int port_ = 0;
    std::mutex failingMu_;
    std::multiset<std::string> failing_;  // paths whose next request fails

    bool takeFailure(const std::string& path) {
        std::lock_guard<std::mutex> lock(failingMu_);
        auto it = failing_.find(path);
        if (it == failing_.end()) return false;
        failing_.erase(it);
        return true;
    }

    // Slow answers: the delays asked for by path, oldest first, and the requests
    // held now. A held request waits here, on its own server thread, with no lock
    // of the state, until its time is up, the service stops or a test lets it go.
    std::mutex slowMu_;
    std::condition_variable slowWake_;
    std::multimap<std::string, double> slow_;  // path -> seconds, in the order asked
    bool stopping_ = false;
    unsigned long releases_ = 0;                // answerHeldNow() calls so far

    void holdIfSlow(const std::string& path) {
        std::unique_lock<std::mutex> lock(slowMu_);
        auto it = slow_.lower_bound(path);  // the first asked for this path
        if (it == slow_.end() || it->first != path) return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(it->second);
        slow_.erase(it);
        const unsigned long release = releases_;
        slowWake_.wait_until(lock, until, [&] { return stopping_ || releases_ != release; });
    }

private:
    void setUpServer() {
        http_.set_read_timeout(5, 0);
        // What the server refuses before a request reaches the service, told as the requests are.
        if (options_.verbose) http_.setRefusalLog([this](const std::string& line) { log(line); });
        // Address reuse only: a port that another server holds must not be shared.
        http_.set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof yes);
        });
        // Request bodies are held to kMaxRequestBody, as sent and as unpacked: a
        // declared length past it is refused before a byte of the body is read, and
        // a body of no declared length (chunked) or a compressed one is counted as
        // it comes, unpacked, and refused at the first byte past it. The methods
        // whose bodies httplib reads whole by itself take no such bodies at all.
        http_.set_payload_max_length(kMaxRequestBody);
        http_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            const bool streamedMethod = req.method == "POST" || req.method == "PUT" || req.method == "PATCH";
            const std::string declared = req.get_header_value("Content-Length");
            const bool tooLong = !declared.empty() && (declared.size() > 19 || std::strtoull(declared.c_str(), nullptr, 10) > kMaxRequestBody);
            const bool unbounded = req.has_header("Content-Encoding") || req.has_header("Transfer-Encoding");
            if (!tooLong && (streamedMethod || !unbounded)) return httplib::Server::HandlerResponse::Unhandled;
            refuseBody(req, res);
            return httplib::Server::HandlerResponse::Handled;
        });
        auto plain = [this](const httplib::Request& req, httplib::Response& res) { answer(req, res, req.body, {}); };
        auto streamed = [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
            std::string body;
            std::vector<DemoRequest::Part> parts;
            size_t received = 0;
            bool past = false;
            // Counted after unpacking: httplib hands the receivers unpacked bytes.
            auto within = [&](size_t length) {
                received += length;
                past = past || received > kMaxRequestBody;
                return !past;
            };
            if (req.is_multipart_form_data()) {
                reader(
                    [&](const httplib::MultipartFormData& file) {
                        parts.push_back({file.name, file.filename, file.content_type, {}});
                        return within(file.name.size() + file.filename.size() + file.content_type.size());
                    },
                    [&](const char* data, size_t length) {
                        if (!within(length)) return false;
                        if (!parts.empty()) parts.back().data.append(data, length);
                        return true;
                    });
            } else {
                reader([&](const char* data, size_t length) {
                    if (!within(length)) return false;
                    body.append(data, length);
                    return true;
                });
            }
            if (past) {
                refuseBody(req, res);
                return;
            }
            answer(req, res, std::move(body), std::move(parts));
        };
        http_.Get(kAnyPath, plain);
        http_.Delete(kAnyPath, plain);
        http_.Options(kAnyPath, plain);
        http_.Post(kAnyPath, streamed);
        http_.Put(kAnyPath, streamed);
        http_.Patch(kAnyPath, streamed);
    }

    // 413, and the connection ends after it: the rest of the body is never read as a request.
    void refuseBody(const httplib::Request& req, httplib::Response& res) {
        const DemoResponse out = DemoResponse::refuse("E413", "request body past " + std::to_string(kMaxRequestBody >> 20) + " MB");
        res.status = 413;
        res.set_header("Connection", "close");
        KeptAliveServer::setAnswer(req, res, out.body, out.contentType, false);
        KeptAliveServer::closeAfterAnswer();
        if (options_.verbose) log(req.method + " " + req.path + " -> 413");
    }

    void answer(const httplib::Request& req, httplib::Response& res, std::string body, std::vector<DemoRequest::Part> parts) {
        DemoResponse out = respond(req, std::move(body), std::move(parts));
        res.status = out.status;
        // JSON answers gzip'd as a service would send them; pictures as they are.
        KeptAliveServer::setAnswer(req, res, out.body, out.contentType, out.contentType.find("json") != std::string::npos);
        if (options_.verbose) log(req.method + " " + req.path + " -> " + std::to_string(out.status));
    }

    DemoResponse respond(const httplib::Request& req, std::string body, std::vector<DemoRequest::Part> parts) {
        const std::string& path = req.path;
        if (startsWith(path, "/mobile/") && (req.method == "GET" || req.method == "HEAD"))
            return DemoResponse::raw(200, "image/png", solidPng(colourFor(path)));
        // The payment gateway lives beside the service, outside "/rest".
        const bool gateway = startsWith(path, "/gateway/");
        if (!startsWith(path, "/rest/") && !gateway) return notFound();

        DemoRequest r;
        r.method = req.method;
        r.path = gateway ? path : path.substr(5);  // after "/rest"
        holdIfSlow(r.path);
        if (takeFailure(r.path)) return DemoResponse::raw(500, "text/plain", "service unavailable");
        r.rawTarget = req.target;
        r.host = req.get_header_value("Host");
        if (size_t q = req.target.find('?'); q != std::string::npos) {
            size_t hash = req.target.find('#', q);
            r.query = fieldMap(std::string_view(req.target).substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1));
        }
        if (lower(req.get_header_value("Content-Type")).rfind("application/x-www-form-urlencoded", 0) == 0)
            r.form = fieldMap(body);
        r.parts = std::move(parts);
        r.body = std::move(body);

        std::lock_guard<std::recursive_mutex> lock(state_.mu);
        bool readsOnly = false;
        const DemoHandler* handler = router_.find(r.method, r.path, &readsOnly);
        if (!handler) return notFound();
        // The world as of now: what came due since the last request has happened,
        // and is saved before an answer tells of it.
        const bool timeMoved = state_.passTime();
        DemoResponse out;
        try {
            out = (*handler)(r, state_);
        } catch (const std::exception& e) {
            log("handler of " + r.path + " failed: " + e.what());
            out = DemoResponse::refuse("E500", "service error");
            out.status = 500;
        }
        if ((!readsOnly || timeMoved) && !keepState(r.method + " " + r.path)) {
            out = DemoResponse::refuse("E500", "service error: the state cannot be saved");
            out.status = 500;
        }
        return out;
    }

    static DemoResponse notFound() {
        DemoResponse r = DemoResponse::refuse("E404", "no such endpoint");
        r.status = 404;
        return r;
    }
};

DemoService::DemoService(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}
DemoService::~DemoService() = default;
bool DemoService::start() { return impl_->start(); }
void DemoService::failNext(const std::string& path) {
    std::lock_guard<std::mutex> lock(impl_->failingMu_);
    impl_->failing_.insert(path);
}
void DemoService::slowNext(const std::string& path, double seconds) {
    if (!(seconds >= 0)) seconds = 0;
    std::lock_guard<std::mutex> lock(impl_->slowMu_);
    impl_->slow_.emplace(path, std::min(seconds, 3600.0));
}
void DemoService::answerHeldNow() {
    {
        std::lock_guard<std::mutex> lock(impl_->slowMu_);
        ++impl_->releases_;
        impl_->slow_.clear();
    }
    impl_->slowWake_.notify_all();
}
void DemoService::stop() { impl_->stop(); }
bool DemoService::running() const { return impl_->running(); }
bool DemoService::stateLost() const { return impl_->stateLost_.load(); }
int DemoService::port() const { return impl_->port_; }
std::string DemoService::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port_); }
std::string DemoService::serviceBase() const { return baseUrl() + "/rest"; }
std::string DemoService::pictureBase() const { return baseUrl() + "/mobile"; }
DemoState& DemoService::state() { return impl_->state_; }
DemoRouter& DemoService::router() { return impl_->router_; }
