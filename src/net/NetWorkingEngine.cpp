/*
 * Sends one request per engine and turns its answer into one callback. getString, postGetData and
 * upload add the stored token for service URLs and send through the shared client. Each keeps the
 * request id so a stop method can cancel it. The client's callback holds a strong reference to the
 * engine. answer sorts the response into the fail, answered or success block, and done_ limits it
 * to one call. sentToken_ keeps the token the request carried for an AnsweredBlock.
 */
#include "net/NetWorkingEngine.h"

#include "foundation/Defaults.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"

namespace {
bool acceptedJsonType(const std::string& contentType) {
    return contentType == "application/json" || contentType == "text/json" || contentType == "text/javascript" ||
           contentType == "text/html" || contentType == "text/plain";
}

// The JSON reader takes objects and arrays only, as the platform's parser does
// without its fragment option.
bool parseJson(const std::string& body, Value& out) {
    static_assert(HttpResponse::kRoomAfterBody >= Value::kReadAhead, "the reader would copy every body");
    bool ok = false;
    Value v = Value::parseBody(body, &ok);
    // A scalar such as 42 or "ok" parses but is refused here.
    if (!ok || !(v.isObject() || v.isArray())) return false;
    out = std::move(v);
    return true;
}

std::string dictionaryDump(const std::map<std::string, std::string>& fields) {
    std::string s = "{";
    // std::map walks in ascending key order, so {b=2, a=1} dumps as "{\n    a = 1;\n    b =
    // 2;\n}".
    for (auto& [k, v] : fields) s += "\n    " + k + " = " + v + ";";
    return s + "\n}";
}

std::optional<std::string> storedToken() {
    auto token = Defaults::standard().stringForKey(SessionKey::Token);
    // A non-empty token goes to Log::addSecret before any log line can carry it; an empty or
    // absent one is returned unchanged.
    if (token && !token->empty()) Log::addSecret(*token);
    return token;
}
}  // namespace

std::shared_ptr<NetWorkingEngine> NetWorkingEngine::make(SuccessBlock success, FailBlock fail) {
    return std::make_shared<NetWorkingEngine>(std::move(success), std::move(fail));
}

std::shared_ptr<NetWorkingEngine> NetWorkingEngine::make(AnsweredBlock answered, FailBlock fail) {
    // No success block is set, so answer reports a success only through answeredBlock.
    auto engine = std::make_shared<NetWorkingEngine>(nullptr, std::move(fail));
    engine->answeredBlock = std::move(answered);
    return engine;
}

NetWorkingEngine::NetWorkingEngine(SuccessBlock success, FailBlock fail)
    : successfulBlock(std::move(success)), failBlock(std::move(fail)) {}

bool NetWorkingEngine::isServiceUrl(const std::string& url) {
    const std::string& base = ServiceConfig::serviceBaseRef();
    if (!text::startsWith(url, base)) return false;
    // "https://host/rest" must not match "https://host/restless".
    if (url.size() == base.size()) return true;
    char next = url[base.size()];
    return next == '/' || next == '?' || next == '&';
}

void NetWorkingEngine::answer(const HttpResponse& r, bool jsonRequired) {
    // Exactly one callback, once: a later answer (after a cancel) is not even read.
    if (done_) return;
    done_ = true;
    std::optional<NetError> error;
    Value v;
    if (!r.transportOk) {
        // A transport failure gets the client's code, status 0, a fallback message when the client
        // gave none, and the response's neverSent.
        error = NetError{r.errorCode, 0, r.error.empty() ? "The request failed." : r.error, r.neverSent()};
    } else if (r.status < 200 || r.status > 299) {
        // For example, a 404 gives code 404, status 404 and "Request failed: status 404".
        error = NetError{(int)r.status, r.status, "Request failed: status " + std::to_string(r.status)};
    } else if (!jsonRequired) {
        // The POST and upload path: a 2xx body that is not JSON still succeeds, with an absent
        // value.
        if (!parseJson(r.body, v)) v = Value();  // not JSON: the success callback gets nothing
    } else if (!acceptedJsonType(r.contentType)) {
        error = NetError{-1016, r.status, "Request failed: unacceptable content-type: " + r.contentType};
    } else if (!parseJson(r.body, v)) {
        error = NetError{3840, r.status, "JSON text did not start with array or object."};
    }
    if (error) {
        if (failBlock) failBlock(*error);
    } else if (answeredBlock) {
        answeredBlock(v, sentToken_);
    } else if (successfulBlock) {
        successfulBlock(v);
    }
}

void NetWorkingEngine::getString(const std::string& url, Sends sends) {
    std::string full;
    if (isServiceUrl(url)) {
        auto token = storedToken();
        // A missing token is recorded as empty, not absent, because the GET still carries
        // "token=(null)".
        sentToken_ = token.value_or("");
        const std::string_view value = token ? std::string_view(*token) : std::string_view("(null)");
        full.reserve(url.size() + 7 + value.size());  // made once, not grown
        full = url;
        // "…/a" becomes "…/a?token=T" and "…/a?x=1" becomes "…/a?x=1&token=T"; the raw token goes
        // in and is escaped with the whole URL below.
        full += (url.find('?') == std::string::npos ? "?token=" : "&token=");
        full += value;
    } else {
        full = url;
    }
    sentUrl_ = Url::escapeWhole(full);
    HttpRequest req;
    req.method = "GET";
    req.url = sentUrl_;
    req.sendOnce = sends == Sends::Once;
    auto self = shared_from_this();
    // The lambda holds the engine until the answer arrives; manager_ keeps the id for
    // stopGetLoading.
    manager_ = HttpClient::shared().send(std::move(req), [self](const HttpResponse& r) { self->answer(r, true); });
}

void NetWorkingEngine::postGetData(const std::string& url, const std::map<std::string, std::string>& dic) {
    sentUrl_ = Url::escapeWhole(url);
    // Works on a copy, so adding or dropping "token" never changes the caller's map.
    std::map<std::string, std::string> fields = dic;
    bool toService = isServiceUrl(url);
    auto token = toService ? storedToken() : std::nullopt;
    Log::f("tokendic = %@", dictionaryDump(fields));
    // A form naming "deviceToken" goes out as given, with sentToken_ left absent. Otherwise the
    // stored token replaces any caller "token", and without a stored token that field is removed.
    if (toService && fields.find("deviceToken") == fields.end()) {
        if (token) fields["token"] = *token;
        else fields.erase("token");
        sentToken_ = token.value_or("");
    }
    Log::f("%@", dictionaryDump(fields));
    sentFields_ = fields;
    HttpRequest req;
    req.method = "POST";
    req.url = sentUrl_;
    req.sendOnce = true;
    for (auto& [k, v] : fields) req.form.emplace_back(k, v);  // ascending name order
    auto self = shared_from_this();
    postManager_ = HttpClient::shared().send(std::move(req), [self](const HttpResponse& r) { self->answer(r, false); });
}

void NetWorkingEngine::upload(const std::string& url, HttpPart part) {
    std::string full = Url::escapeWhole(url);
    if (isServiceUrl(url)) {
        auto token = storedToken();
        sentToken_ = token.value_or("");
        full += (url.find('?') == std::string::npos ? "?token=" : "&token=");
        // Unlike getString, the URL is escaped before the token is added, so the token is encoded
        // on its own as a query value.
        full += token ? Url::encodeQueryValue(*token) : std::string("(null)");
    }
    sentUrl_ = full;
    HttpRequest req;
    req.method = "POST";
    req.url = sentUrl_;
    req.part = std::move(part);
    auto self = shared_from_this();
    postManager_ = HttpClient::shared().send(std::move(req), [self](const HttpResponse& r) { self->answer(r, false); });
}

void NetWorkingEngine::stopGetLoading() {
    // An id of 0 means no GET was sent through this engine, so there is nothing to cancel.
    if (manager_) HttpClient::shared().cancel(manager_);
}

void NetWorkingEngine::stopingPostData() {
    if (postManager_) HttpClient::shared().cancel(postManager_);
}
