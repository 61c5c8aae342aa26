#pragma once
// The operator's service turned hostile, for the hostile-service suite and the
// page fuzzer. A HostileService sits behind a TestHost's FakeService: in its
// normal mode it answers every "/rest/..." request with what the demo service
// answers (the demo user logged in, the demo's sample data), so pages can be
// reached the way a person reaches them; switched to a hostile class it answers
// every request with that class, built from the demo's answer to the same
// request (its keys null, missing or of the wrong kind), or with a fault of the
// transport (no JSON, nothing, 5 MB, 500, 404, a refused connection, no answer
// until the client's time limit), or one of the answers that would blow up the
// client's memory (a deeply nested answer, a small compressed one that unpacks
// past the client's cap on an answer's size). The fuzzer instead hands in the raw bytes to
// answer with.
//
// Header only, so the fuzz target can use it without a library of its own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DemoService.h"
#include "DemoState.h"
#include "FakeService.h"
#include "KeptAliveServer.h"
#include "TestHost.h"
#include "foundation/Settings.h"
#include "foundation/Value.h"
#include "http/HttpClient.h"

namespace hostile {

enum class Kind {
    AllNull,         // every key of the envelope null, "rcd" too
    DataNull,        // "rcd" kept, every other value at every depth null
    AllMissing,      // an empty object
    DataMissing,     // "rcd" kept, every other key gone; arrays keep their length of empty objects
    NumberForText,   // every text but "rcd" a number
    TextForNumber,   // every number a text that is not one
    ObjectForArray,  // every array an object of its elements
    ArrayForObject,  // every object below the envelope an array of its values
    NotJson,         // 200 with an HTML page
    EmptyBody,       // 200 with nothing
    Huge,            // 200 with 5 MB that are not JSON (hugeJson() is a 5 MB envelope)
    Status500,
    Status404,
    Refused,         // nothing listens on the service's port
    Timeout,         // no answer until the client's time limit (a short one, 0.1 s): the answer stalls
    DeeplyNested,    // "rcd" kept, every other value inside arrays nested 480 deep, and 125 KB more of them
    CompressedBomb,  // 200 with 128 KB of gzip that unpacks to 128 MB, past the client's cap
};

// The classes every page must survive within a memory bound (see boundedMemory()).
inline bool boundedMemory(Kind kind) { return kind == Kind::DeeplyNested || kind == Kind::CompressedBomb; }

struct Case {
    Kind kind;
    const char* name;
    // The answer reaches the page as an envelope whose "rcd" is not "R0001" (or as
    // no envelope at all): a submission must be refused and keep what was typed.
    bool refusal;
    // The answer is a JSON object whose "rcd" is not "R0001", read by GET and POST alike:
    // the pages that end the session on any other code end it here.
    bool envelopeRefused;
};

inline const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {Kind::AllNull, "AllNull", true, true},
        {Kind::DataNull, "DataNull", false, false},
        {Kind::AllMissing, "AllMissing", true, true},
        {Kind::DataMissing, "DataMissing", false, false},
        {Kind::NumberForText, "NumberForText", false, false},
        {Kind::TextForNumber, "TextForNumber", false, false},
        {Kind::ObjectForArray, "ObjectForArray", false, false},
        {Kind::ArrayForObject, "ArrayForObject", false, false},
        {Kind::NotJson, "NotJson", true, false},
        {Kind::EmptyBody, "EmptyBody", true, false},
        {Kind::Huge, "Huge5MB", true, false},
        {Kind::Status500, "Status500", true, false},
        {Kind::Status404, "Status404", true, false},
        {Kind::Refused, "Refused", true, false},
        {Kind::Timeout, "Timeout", true, false},
        {Kind::DeeplyNested, "DeeplyNested", false, false},
        {Kind::CompressedBomb, "CompressedBomb", true, false},
    };
    return all;
}

inline const Case& caseOf(Kind kind) {
    for (auto& c : cases())
        if (c.kind == kind) return c;
    return cases().front();
}

// ---- transforms of a JSON answer

namespace detail {

inline bool isEnvelopeKey(const std::string& key) { return key == "rcd"; }

// Applies `leaf` to every non-container value and `container` (after the children)
// to every array and object, depth first; the root's "rcd" is left alone.
inline Value mapTree(const Value& v, const std::function<Value(const Value&)>& leaf,
                     const std::function<Value(const Value&, bool root)>& container, bool root = true) {
    if (v.isObject()) {
        Value out = Value::object();
        for (auto& [key, member] : v.members()) {
            if (root && isEnvelopeKey(key)) {
                out.set(key, member);
                continue;
            }
            Value mapped = mapTree(member, leaf, container, false);
            if (!mapped.isAbsent()) out.set(key, mapped);
        }
        return container(out, root);
    }
    if (v.isArray()) {
        Value out = Value::array();
        for (auto& item : v.elements()) out.append(mapTree(item, leaf, container, false));
        return container(out, root);
    }
    return leaf(v);
}

inline Value same(const Value& v, bool) { return v; }

}  // namespace detail

// The answer of `kind` made from the demo's JSON answer `base` (an object, most
// often the envelope). Only the JSON classes are transforms; the others are made
// by answerFor().
inline Value transform(Kind kind, const Value& base) {
    using detail::mapTree;
    const Value envelope = base.isObject() ? base : Value::object({{"rcd", "R0001"}, {"rmg", "成功"}, {"data", base}});
    switch (kind) {
    case Kind::AllNull: {
        Value out = Value::object();
        for (auto& [key, member] : envelope.members()) out.set(key, Value::null());
        if (!out.has("rcd")) out.set("rcd", Value::null());
        return out;
    }
    case Kind::DataNull:
        return mapTree(envelope, [](const Value&) { return Value::null(); }, detail::same);
    case Kind::AllMissing:
        return Value::object();
    case Kind::DataMissing:
        return mapTree(
            envelope, [](const Value&) { return Value(); },
            [](const Value& v, bool root) {
                if (root || !v.isObject()) return v;
                return Value::object();
            });
    case Kind::NumberForText:
        return mapTree(envelope, [](const Value& v) { return v.isString() ? Value(7) : v; }, detail::same);
    case Kind::TextForNumber:
        return mapTree(envelope, [](const Value& v) { return v.isNumber() ? Value("x7.5y") : v; }, detail::same);
    case Kind::ObjectForArray:
        return mapTree(envelope, [](const Value& v) { return v; },
                       [](const Value& v, bool) {
                           if (!v.isArray()) return v;
                           Value out = Value::object();
                           size_t i = 0;
                           for (auto& item : v.elements()) out.set(std::to_string(i++), item);
                           return out;
                       });
    case Kind::ArrayForObject:
        return mapTree(envelope, [](const Value& v) { return v; },
                       [](const Value& v, bool root) {
                           if (root || !v.isObject()) return v;
                           Value out = Value::array();
                           for (auto& [key, member] : v.members()) out.append(member);
                           return out;
                       });
    default:
        return envelope;
    }
}

// 5 MB of text, a page of the service's error pages over and over.
inline const std::string& hugeText() {
    static const std::string big = [] {
        std::string s = "<html><body>";
        const std::string piece = "<p>服务繁忙请稍后再试</p>\n";
        while (s.size() < 5 * 1024 * 1024) s += piece;
        return s;
    }();
    return big;
}

// The demo's answer with a 5 MB "rmg" and a refusal code, so the pages show it:
// valid JSON all along, for the one test that has the app read it whole (reading
// it takes seconds under the sanitizers, too long for every page).
inline std::string hugeJson(const Value& base) {
    Value out = base.isObject() ? base : Value::object();
    out.set("rcd", "E9999");
    out.set("rmg", "");
    std::string text = out.toJson();
    const std::string empty = "\"rmg\":\"\"";
    size_t at = text.find(empty);
    std::string big;
    const std::string piece = "服务繁忙请稍后再试";
    while (big.size() < 5 * 1024 * 1024) big += piece;
    return text.substr(0, at) + "\"rmg\":\"" + big + "\"" + text.substr(at + empty.size());
}

// The answer `base` with every value of the envelope but "rcd" inside arrays
// nested `depth` deep (within the JSON reader's limit of nesting, so that the
// pages get it), and 128 more such chains under "nested": 125 KB of nesting.
inline std::string deeplyNested(const Value& base, int depth = 480) {
    const std::string open(static_cast<size_t>(depth), '['), close(static_cast<size_t>(depth), ']');
    std::string text = "{\"rcd\":" + (base.isObject() && base["rcd"].isString() ? base["rcd"].toJson() : "\"R0001\"");
    if (base.isObject())
        for (auto& [key, member] : base.members()) {
            if (key == "rcd") continue;
            // Scalars only: the answers' own containers would add their depth to ours.
            Value leaf = member.isArray() || member.isObject() ? Value(7) : member;
            text += "," + Value(key).toJson() + ":" + open + leaf.toJson() + close;
        }
    text += ",\"nested\":[";
    for (int i = 0; i < 128; ++i) text += (i ? "," : "") + open + close;
    return text + "]}";
}

// gzip of 128 MB of blanks inside a JSON text: 128 KB that a client without a
// cap on the unpacked size would unpack whole.
inline const std::string& compressedBomb() {
    static const std::string bomb = [] {
        const std::string head = "{\"rcd\":\"R0001\",\"rmg\":\"";
        std::string text = head + std::string(128u * 1024 * 1024, ' ') + "\"}";
        return KeptAliveServer::gzip(text);
    }();
    return bomb;
}

// A loopback port nothing listens on: bound and held, never listening.
inline int closedPort() {
    static const int port = [] {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        int p = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            p = ntohs(a.sin_port);
        // The socket stays bound, never listening, for the whole run: a connection to it is
        // refused, and no other process (a test running beside this one, with a service of
        // its own) can take the port meanwhile and answer in its place.
        return p;
    }();
    return port;
}

// ---- the service

class HostileService {
public:
    // Installs itself as the FakeService's handler of "/rest/", "/mobile/" and
    // "/gateway/", and logs the demo user in on the host (unless `logIn` is false).
    // A demo service and a session kept across many hosts (the fuzzer's).
    struct Shared {
        DemoService* demo = nullptr;
        std::string token, userId;
    };
    static DemoService::Options quietDemo() {
        DemoService::Options o;
        o.log = [](const std::string&) {};
        return o;
    }

    explicit HostileService(TestHost& host, bool logIn = true, const Shared* shared = nullptr) : host_(host) {
        if (shared) {
            demo_ = shared->demo;
            token = shared->token;
            userId = shared->userId;
        } else {
            ownDemo_ = std::make_unique<DemoService>(quietDemo());
            demo_ = ownDemo_.get();
        }
        auto& state = demo_->state();
        {
            std::lock_guard<std::recursive_mutex> lock(state.mu);
            state.baseUrl = host.service().baseUrl();
            if (!shared) {
                token = state.openSession(DemoState::kDemoPhone);
                if (auto* user = state.userByPhone(DemoState::kDemoPhone)) userId = user->userId;
            }
        }
        if (logIn) host.logIn(token, userId);
        auto handler = [this](const FakeService::Request& r) { return handle(r); };
        host.service().stubPrefixHandler("*", "/rest/", handler);
        host.service().stubPrefixHandler("*", "/mobile/", handler);
        host.service().stubPrefixHandler("*", "/gateway/", handler);
    }
    // Its handlers go before it: a request the app still had out may be in one of them.
    ~HostileService() {
        release();
        host_.service().clearStubsAndWait();
    }
    HostileService(const HostileService&) = delete;
    HostileService& operator=(const HostileService&) = delete;

    // Every later request is answered with `c`; nullptr: normal answers again.
    void setCase(const Case* c) {
        const bool changed = current_.exchange(c) != c;
        const bool refused = c && c->kind == Kind::Refused;
        const std::string root = refused ? "http://127.0.0.1:" + std::to_string(closedPort()) : host_.service().baseUrl();
        Settings::set("service.base", root + "/rest");
        Settings::set("picture.base", root + "/mobile");
        HttpClient::setDefaultTimeout(c && c->kind == Kind::Timeout ? 0.1 : 60);
        // From here on the app's requests are counted as it sends them (set again, the
        // class goes on counting).
        if (changed) HttpClient::shared().clearSent();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            root_ = root;
        }
        if (!c || c->kind != Kind::Timeout) release();
        else {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = false;
        }
    }
    // The fuzzer's answers: every later request is answered by `answerer`, given the
    // request and the demo's answer to it (an empty function: normal answers).
    using Answerer = std::function<FakeService::Answer(const FakeService::Request&, const FakeService::Answer& normal)>;
    void setAnswerer(Answerer answerer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answerer_ = std::move(answerer);
    }
    const Case* currentCase() const { return current_.load(); }
    // Lets requests held by the Timeout class go (the client gave up on them already).
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }
    size_t hostileAnswers() const { return hostileAnswers_.load(); }
    // The requests that met the current class, judged by what the app did: for the
    // classes of the transport (no one listening, no answer within the time limit)
    // every request the app sent to the service since the class was set, whether
    // or not it reached the service before the client gave up (on a loaded machine
    // the client's time limit may end a request before the service's thread has
    // read it); for the others the answers the service gave. Call it on the test's
    // thread.
    size_t requestsMet() const {
        const Case* c = current_.load();
        if (!c || (c->kind != Kind::Timeout && c->kind != Kind::Refused)) return hostileAnswers();
        std::string root;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            root = root_;
        }
        size_t sent = 0;
        for (const auto& request : HttpClient::shared().sent())
            for (const char* below : {"/rest/", "/mobile/", "/gateway/"})
                if (request.url.rfind(root + below, 0) == 0) ++sent;
        return sent;
    }
    // Paths answered with the hostile class so far, in order.
    std::vector<std::string> hostilePaths() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return hostilePaths_;
    }
    DemoService& demo() { return *demo_; }

    // The demo service's answer to a request, as the FakeService would send it.
    FakeService::Answer demoAnswer(const FakeService::Request& r) {
        FakeService::Answer a;
        if (r.path.rfind("/mobile/", 0) == 0) {
            a.contentType = "image/png";
            a.body = DemoService::solidPng(0x3366cc);
            return a;
        }
        DemoRequest d;
        d.method = r.method;
        d.path = r.path.rfind("/rest/", 0) == 0 ? r.path.substr(5) : r.path;
        d.rawTarget = r.target;
        d.host = "127.0.0.1:" + std::to_string(host_.service().port());
        for (auto& [k, v] : r.queryFields) d.query.emplace(k, v);
        for (auto& [k, v] : r.formFields) d.form.emplace(k, v);
        for (auto& p : r.parts) d.parts.push_back({p.name, p.fileName, p.contentType, p.data});
        d.body = r.body;
        auto& state = demo_->state();
        std::lock_guard<std::recursive_mutex> lock(state.mu);
        const DemoHandler* handler = demo_->router().find(d.method, d.path);
        if (!handler) return FakeService::json(R"({"rcd":"E404","rmg":"no such endpoint"})", 404);
        DemoResponse out;
        try {
            out = (*handler)(d, state);
        } catch (const std::exception&) {
            return FakeService::json(R"({"rcd":"E500","rmg":"service error"})", 500);
        }
        a.status = out.status;
        a.contentType = out.contentType;
        a.body = out.body;
        return a;
    }

    std::string token;
    std::string userId;

private:
    FakeService::Answer handle(const FakeService::Request& r) {
        Answerer answerer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            answerer = answerer_;
        }
        const Case* c = current_.load();
        FakeService::Answer normal = demoAnswer(r);
        if (answerer) {
            note(r);
            return answerer(r, normal);
        }
        if (!c) return normal;
        note(r);
        const bool picture = r.path.rfind("/mobile/", 0) == 0;
        switch (c->kind) {
        case Kind::NotJson:
            return raw(200, "text/html", "<html><body><h1>502 Bad Gateway</h1></body></html>");
        case Kind::EmptyBody:
            return raw(200, picture ? "image/png" : "application/json", "");
        case Kind::Huge:
            return raw(200, picture ? "image/png" : "text/html", hugeText());
        case Kind::Status500:
            return FakeService::json(R"({"rcd":"E500","rmg":"服务器内部错误"})", 500);
        case Kind::Status404:
            return raw(404, "text/html", "<html><body>Not Found</body></html>");
        case Kind::Refused:
            return normal;  // only reached by addresses outside the service base
        case Kind::CompressedBomb: {
            FakeService::Answer a = raw(200, picture ? "image/png" : "application/json", compressedBomb());
            a.headers = {{"Content-Encoding", "gzip"}};
            return a;
        }
        case Kind::Timeout: {
            std::unique_lock<std::mutex> lock(mutex_);
            cv_.wait_for(lock, std::chrono::seconds(20), [&] { return released_; });
            return FakeService::json(R"({"error":"released"})", 503);
        }
        default:
            break;
        }
        if (picture) return raw(200, "image/png", "{\"rcd\":null}");  // not a picture
        bool ok = false;
        Value base = Value::parse(normal.body, &ok);
        if (!ok) base = Value::object({{"rcd", "R0001"}, {"rmg", "成功"}});
        FakeService::Answer a;
        a.status = 200;
        a.contentType = "application/json;charset=UTF-8";
        a.body = c->kind == Kind::DeeplyNested ? deeplyNested(base) : transform(c->kind, base).toJson();
        return a;
    }

    static FakeService::Answer raw(int status, std::string type, std::string body) {
        FakeService::Answer a;
        a.status = status;
        a.contentType = std::move(type);
        a.body = std::move(body);
        return a;
    }

    void note(const FakeService::Request& r) {
        ++hostileAnswers_;
        std::lock_guard<std::mutex> lock(mutex_);
        hostilePaths_.push_back(r.method + " " + r.path);
    }

    TestHost& host_;
    std::unique_ptr<DemoService> ownDemo_;
    DemoService* demo_ = nullptr;
    std::atomic<const Case*> current_{nullptr};
    std::atomic<size_t> hostileAnswers_{0};
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = true;
    std::string root_;  // where the app's requests go under the current class
    Answerer answerer_;
    std::vector<std::string> hostilePaths_;
};

}  // namespace hostile
