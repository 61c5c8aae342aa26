/*
 * Runs an HTTP stub server on httplib. The Server class turns each arriving request into a
 * FakeService::Request and passes it to handle(), which journals it, picks the matching stub and
 * returns an Answer that Server writes back. Stubs, the journal, the hang count and the stop flag
 * all sit under one mutex, and one condition variable wakes hung requests, waitForCount and
 * stop(). start() must come before any request. stop() sets stopping_ and wakes hung handlers
 * before shutting the server down, because the shutdown joins the worker threads.
 */
#include "FakeService.h"

#include <httplib.h>

#include "KeptAliveServer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <stdexcept>

#include "foundation/Url.h"

namespace {

// Matches every path, newlines (from %0A) included.
const char kAnyPath[] = "[\\s\\S]*";

std::string lower(std::string s) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which would be undefined.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::optional<std::string> firstField(const FakeService::Fields& fields, const std::string& name) {
    // Returns the first match in the order sent, so for a=1&a=2 the value is "1".
    for (const auto& [k, v] : fields)
        if (k == name) return v;
    return std::nullopt;
}

bool isFormBody(const std::string& contentType) {
    // Lowercased and matched as a prefix, so "Application/X-WWW-Form-Urlencoded; charset=UTF-8"
    // also counts.
    return lower(contentType).rfind("application/x-www-form-urlencoded", 0) == 0;
}

}  // namespace

// The httplib side: turns what arrived into a Request, lets the FakeService answer it.
class FakeService::Server {
public:
    explicit Server(FakeService& owner) : owner_(owner) {
        http_.set_read_timeout(5, 0);

        auto plain = [this](const httplib::Request& req, httplib::Response& res) {
            answer(req, res, req.body, {}, false);
        };
        // For multipart bodies, each part header opens a new Part and the data chunks that follow
        // are appended to the latest one. Other bodies are gathered whole into body.
        auto streamed = [this](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& reader) {
            std::string body;
            std::vector<Request::Part> parts;
            const bool multipart = req.is_multipart_form_data();
            if (multipart) {
                reader(
                    [&](const httplib::MultipartFormData& file) {
                        parts.push_back({file.name, file.filename, file.content_type, {}});
                        return true;
                    },
                    [&](const char* data, size_t length) {
                        // Data arriving before any part header is dropped.
                        if (!parts.empty()) parts.back().data.append(data, length);
                        return true;
                    });
            } else {
                reader([&](const char* data, size_t length) {
                    body.append(data, length);
                    return true;
                });
            }
            answer(req, res, std::move(body), std::move(parts), multipart);
        };
        http_.Get(kAnyPath, plain);
        http_.Options(kAnyPath, plain);
        http_.Post(kAnyPath, plain);
        http_.Post(kAnyPath, streamed);
        http_.Put(kAnyPath, plain);
        http_.Put(kAnyPath, streamed);
        http_.Patch(kAnyPath, plain);
        http_.Patch(kAnyPath, streamed);
        http_.Delete(kAnyPath, plain);
        http_.Delete(kAnyPath, streamed);
    }

    // start() treats a result of zero or less as a failure to bind.
    int bind() { return http_.bind_to_any_port("127.0.0.1"); }
    void listen() { http_.listen_after_bind(); }
    bool running() const { return http_.is_running(); }
    void stop() { http_.shutDown(); }

private:
    void answer(const httplib::Request& req, httplib::Response& res, std::string body,
                std::vector<Request::Part> parts, bool multipart) {
        Request r;
        r.method = req.method;
        r.path = req.path;
        r.target = req.target;
        r.clientPort = req.remote_port;
        // The query is the text between '?' and any '#': for "/a?x=1#f" it is "x=1".
        size_t q = req.target.find('?');
        if (q != std::string::npos) {
            size_t hash = req.target.find('#', q);
            r.query = req.target.substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1);
            r.queryFields = Url::parseQuery(r.query, true);
        }
        r.contentType = req.get_header_value("Content-Type");
        for (const auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
        // Form fields are parsed only for non-multipart url-encoded bodies; the raw body is kept
        // either way.
        if (!multipart && isFormBody(r.contentType)) r.formFields = Url::parseQuery(body, true);
        r.body = std::move(body);
        r.parts = std::move(parts);

        // This runs on an httplib worker thread and blocks there for as long as a hang stub holds
        // the request.
        Answer a = owner_.handle(std::move(r));
        if (a.dropped) KeptAliveServer::dropWithoutAnswer();
        res.status = a.status;
        for (const auto& [k, v] : a.headers) res.set_header(k.c_str(), v);
        // With an empty content type the body goes out untouched; otherwise setAnswer applies the
        // type and, when asked, compression.
        if (a.contentType.empty()) res.body = std::move(a.body);
        else KeptAliveServer::setAnswer(req, res, a.body, a.contentType, a.compress);
    }

    FakeService& owner_;
    KeptAliveServer http_;
};

FakeService::Answer FakeService::droppedAnswer() {
    Answer a;
    a.dropped = true;
    return a;
}

// contentType keeps its default of application/json.
FakeService::Answer FakeService::json(std::string body, int status) {
    Answer a;
    a.status = status;
    a.body = std::move(body);
    return a;
}

std::optional<std::string> FakeService::Request::queryField(const std::string& name) const {
    return firstField(queryFields, name);
}

std::optional<std::string> FakeService::Request::formField(const std::string& name) const {
    return firstField(formFields, name);
}

std::optional<std::string> FakeService::Request::header(const std::string& name) const {
    const std::string wanted = lower(name);
    for (const auto& [k, v] : headers)
        if (lower(k) == wanted) return v;
    return std::nullopt;
}

FakeService::FakeService() = default;

FakeService::~FakeService() { stop(); }

void FakeService::start() {
    // A second start() while running returns without binding again.
    if (server_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Reset so that a service stopped earlier can hold hung requests again.
        stopping_ = false;
    }
    server_ = std::make_unique<Server>(*this);
    port_ = server_->bind();
    if (port_ <= 0) {
        server_.reset();
        throw std::runtime_error("FakeService: cannot bind 127.0.0.1");
    }
    // The thread gets a raw pointer; stop() joins it before resetting server_, so the Server
    // outlives it.
    thread_ = std::thread([server = server_.get()] { server->listen(); });
    // The socket already listens; wait for the accept loop so that an early stop()
    // is seen by it. Bounded: the loop starts at once.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

void FakeService::stop() {
    if (!server_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // Hung requests wake here and answer 503 before server_->stop() waits for their worker
    // threads.
    changed_.notify_all();
    // Stopping joins the worker threads, so hung handlers must have let go first;
    // they see stopping_ and answer at once.
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

bool FakeService::running() const { return server_ && server_->running(); }

std::string FakeService::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FakeService::addStub(Stub stub) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A shared_ptr keeps a matched stub alive while handle() runs its handler outside the lock,
    // even if clearStubs() empties the list meanwhile.
    stubs_.push_back(std::make_shared<Stub>(std::move(stub)));
}

void FakeService::stub(const std::string& method, const std::string& path, std::string json, int status) {
    stubAnswer(method, path, FakeService::json(std::move(json), status));
}

void FakeService::stubRaw(const std::string& method, const std::string& path, int status, std::string contentType,
                          std::string body) {
    Answer a;
    a.status = status;
    a.contentType = std::move(contentType);
    a.body = std::move(body);
    stubAnswer(method, path, std::move(a));
}

void FakeService::stubAnswer(const std::string& method, const std::string& path, Answer answer) {
    stubSequence(method, path, {std::move(answer)});
}

void FakeService::stubSequence(const std::string& method, const std::string& path, std::vector<Answer> answers) {
    // An empty list becomes a single 500 answer, so handle()'s answers.size() - 1 never wraps
    // around.
    if (answers.empty()) answers.push_back(json(R"({"error":"empty sequence"})", 500));
    Stub s;
    s.method = method;
    s.path = path;
    s.answers = std::move(answers);
    addStub(std::move(s));
}

void FakeService::stubHandler(const std::string& method, const std::string& path, Handler handler) {
    Stub s;
    s.method = method;
    s.path = path;
    s.handler = std::move(handler);
    addStub(std::move(s));
}

void FakeService::stubPrefix(const std::string& method, const std::string& prefix, std::string json, int status) {
    Stub s;
    s.method = method;
    s.path = prefix;
    s.prefix = true;
    s.answers.push_back(FakeService::json(std::move(json), status));
    addStub(std::move(s));
}

void FakeService::stubPrefixHandler(const std::string& method, const std::string& prefix, Handler handler) {
    Stub s;
    s.method = method;
    s.path = prefix;
    s.prefix = true;
    s.handler = std::move(handler);
    addStub(std::move(s));
}

void FakeService::hang(const std::string& method, const std::string& path) {
    Stub s;
    s.method = method;
    s.path = path;
    // A hang stub has no answers; handle() returns from the hang branch before ever indexing them.
    s.hang = true;
    addStub(std::move(s));
}

void FakeService::release(Answer answer) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        releaseAnswer_ = std::move(answer);
        // Every request waiting with an older generation wakes and takes this answer. Requests
        // that hang later record the new generation and wait for the next release.
        ++releaseGeneration_;
    }
    changed_.notify_all();
}

size_t FakeService::hanging() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hanging_;
}

void FakeService::clearStubs() {
    std::lock_guard<std::mutex> lock(mutex_);
    stubs_.clear();
}

FakeService::Answer FakeService::handle(Request request) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The target before '?' is undecoded, so a stub matches either the decoded path or the path
    // exactly as sent.
    std::string rawPath = request.target.substr(0, request.target.find('?'));
    auto matches = [&](const Stub& s, bool prefix) {
        if (s.prefix != prefix) return false;
        if (s.method != "*" && s.method != request.method) return false;
        if (prefix) return request.path.rfind(s.path, 0) == 0 || rawPath.rfind(s.path, 0) == 0;
        return s.path == request.path || s.path == rawPath;
    };
    std::shared_ptr<Stub> found;
    // Exact stubs are searched first and prefix stubs only if none matched. Searching newest first
    // makes the last stub added win.
    for (bool prefix : {false, true}) {
        for (auto it = stubs_.rbegin(); it != stubs_.rend() && !found; ++it)
            if (matches(**it, prefix)) found = *it;
        if (found) break;
    }

    // The request is journaled before any hang, so waitForCount and count() already see a request
    // that is being held.
    requests_.push_back(request);
    if (!found) unmatched_.push_back(request);
    changed_.notify_all();
    if (!found) return json(R"({"error":"no stub"})", 404);

    if (found->hang) {
        ++hanging_;
        const auto generation = releaseGeneration_;
        // Waiting releases the mutex, so other requests and test calls go on meanwhile.
        changed_.wait(lock, [&] { return stopping_ || releaseGeneration_ != generation; });
        --hanging_;
        if (stopping_) return json(R"({"error":"stopped"})", 503);
        return releaseAnswer_;
    }
    if (found->handler) {
        Handler handler = found->handler;
        // Unlocking lets a handler call FakeService methods that take mutex_. A std::exception it
        // throws becomes a 500 answer.
        lock.unlock();
        try {
            return handler(request);
        } catch (const std::exception&) {
            return json(R"({"error":"handler threw"})", 500);
        }
    }
    // next keeps growing while index is clamped, so the last answer repeats: with two answers,
    // calls get answers 0, 1, 1, 1.
    size_t index = std::min(found->next, found->answers.size() - 1);
    ++found->next;
    return found->answers[index];
}

std::vector<FakeService::Request> FakeService::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Matches on method and decoded path only; the query plays no part.
std::vector<FakeService::Request> FakeService::requests(const std::string& method, const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Request> out;
    for (const auto& r : requests_)
        if (r.method == method && r.path == path) out.push_back(r);
    return out;
}

// Looks at the path alone, whatever the method.
std::optional<FakeService::Request> FakeService::lastRequest(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
        if (it->path == path) return *it;
    return std::nullopt;
}

size_t FakeService::count(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(
        std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.path == path; }));
}

std::vector<FakeService::Request> FakeService::unmatched() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unmatched_;
}

void FakeService::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
    unmatched_.clear();
}

bool FakeService::waitForCount(const std::string& path, size_t n, double timeoutSeconds) const {
    std::unique_lock<std::mutex> lock(mutex_);
    auto have = [&] {
        return static_cast<size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                 [&](const Request& r) { return r.path == path; })) >= n;
    };
    // The predicate is checked again after every notify from handle(); the call returns false if
    // the timeout runs out first.
    return changed_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), have);
}
