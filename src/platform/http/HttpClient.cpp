#include "HttpClient.h"

#include "foundation/RunLoop.h"
#include "host/Environment.h"
#include "foundation/Settings.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <deque>
#include <mutex>

namespace {

double gDefaultTimeout = 60.0;

// Finished easy handles kept for the next requests (their connections stay in
// the multi handle's cache either way).
constexpr size_t kIdleHandlesKept = 8;

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// "http.maxBodyBytes": a positive whole number of bytes, else the default.
size_t maxBodyBytesSetting() {
    auto text = Settings::get("http.maxBodyBytes");
    if (!text) return HttpClient::kDefaultMaxBodyBytes;
    unsigned long long value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size() || value == 0) return HttpClient::kDefaultMaxBodyBytes;
    return static_cast<size_t>(std::min<unsigned long long>(value, SIZE_MAX / 2));
}

std::string escape(CURL* easy, const std::string& text) {
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (!escaped) return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

// "Text/HTML; charset=UTF-8" -> "text/html"
std::string bareContentType(const char* raw) {
    if (!raw) return {};
    std::string type(raw);
    type = type.substr(0, type.find(';'));
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    type.erase(type.begin(), std::find_if(type.begin(), type.end(), notSpace));
    type.erase(std::find_if(type.rbegin(), type.rend(), notSpace).base(), type.end());
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

}  // namespace

class HttpClient::Impl : public RunLoopSource {
public:
    struct Transfer {
        Impl* owner = nullptr;
        RequestId id = 0;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        curl_mime* mime = nullptr;
        std::string url;
        std::string body;
        size_t maxBody = 0;    // on the body as received and as unpacked
        bool overCap = false;
        char errorText[CURL_ERROR_SIZE] = {};
        Completion completion;

        ~Transfer() {
            // The handle forgets the pointers below before they are freed; it is out
            // of the multi handle by now.
            if (easy) owner->recycle(easy, mime != nullptr);
            if (mime) curl_mime_free(mime);
            if (headers) curl_slist_free_all(headers);
        }
    };
    struct Finished {
        RequestId id;
        HttpResponse response;
        Completion completion;
    };

    Impl() {
        globalInit();
        multi_ = curl_multi_init();
        RunLoop::main().addSource(this);
    }

    ~Impl() override {
        RunLoop::main().removeSource(this);
        for (auto& transfer : transfers_) curl_multi_remove_handle(multi_, transfer->easy);
        transfers_.clear();
        finished_.clear();
        for (CURL* easy : idle_) curl_easy_cleanup(easy);
        curl_multi_cleanup(multi_);
    }

    // A handle out of the multi handle, whatever became of its transfer (done,
    // failed, cancelled halfway), kept for reuse. send() sets every option a request
    // sets, each time, so a plain request's handle only lets go of the pointers into
    // its transfer (a full reset costs some thousand instructions per request); one
    // that carried a multipart body is reset to no options at all.
    void recycle(CURL* easy, bool carriedParts) {
        if (idle_.size() >= kIdleHandlesKept) {
            curl_easy_cleanup(easy);
            return;
        }
        if (carriedParts) {
            curl_easy_reset(easy);
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
            curl_easy_setopt(easy, CURLOPT_PRIVATE, nullptr);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, nullptr);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, nullptr);
        }
        idle_.push_back(easy);
    }

    bool busy() const override { return !transfers_.empty() || !finished_.empty(); }

    void poll(int timeoutMs) override {
        if (!transfers_.empty()) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            collect();
            if (finished_.empty() && !transfers_.empty()) {
                int fds = 0;
                curl_multi_poll(multi_, nullptr, 0, std::max(0, timeoutMs), &fds);
                curl_multi_perform(multi_, &running);
                collect();
            }
        }
        deliver();
    }

    RequestId send(HttpRequest request, Completion completion) {
        RequestId id = nextId_++;
        if (sent_.size() >= 2 * kSentKept) sent_.erase(sent_.begin(), sent_.end() - (kSentKept - 1));
        sent_.push_back({request.method, request.url, request.form});

        auto transfer = std::make_unique<Transfer>();
        transfer->owner = this;
        transfer->id = id;
        transfer->url = request.url;
        transfer->completion = std::move(completion);
        transfer->maxBody = maxBodyBytesSetting();
        if (idle_.empty()) {
            transfer->easy = curl_easy_init();
        } else {
            transfer->easy = idle_.back();
            idle_.pop_back();
        }
        CURL* easy = transfer->easy;
        if (!easy || !multi_) {
            failLater(std::move(transfer), CURLE_FAILED_INIT, "could not start the request");
            return id;
        }

        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        // The cap: a declared length past it is refused at once; the bytes as
        // received are counted by the progress callback, as unpacked by writeBody.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->maxBody));
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, receivedSoFar);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        // Only web addresses: a service answer must not make us read local files.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        double timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : gDefaultTimeout;
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::llround(timeout * 1000.0)));

        bool isGet = request.method.empty() || request.method == "GET";
        bool isPost = request.method == "POST";
        if (isGet && !request.part) {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (request.part) {
            // One file part; form fields, if any, go before it as text parts.
            transfer->mime = curl_mime_init(easy);
            for (const auto& [name, value] : request.form) {
                curl_mimepart* field = curl_mime_addpart(transfer->mime);
                curl_mime_name(field, name.c_str());
                curl_mime_data(field, value.data(), value.size());
            }
            const HttpPart& part = *request.part;
            curl_mimepart* file = curl_mime_addpart(transfer->mime);
            curl_mime_name(file, part.name.c_str());
            curl_mime_data(file, part.data.data(), part.data.size());
            if (!part.fileName.empty()) curl_mime_filename(file, part.fileName.c_str());
            if (!part.contentType.empty()) curl_mime_type(file, part.contentType.c_str());
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
        } else {
            std::string fields;
            for (const auto& [name, value] : request.form) {
                if (!fields.empty()) fields += '&';
                fields += escape(easy, name);
                fields += '=';
                fields += escape(easy, value);
            }
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(fields.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, fields.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, !isGet && !isPost ? request.method.c_str() : nullptr);

        // No "Expect: 100-continue" round trip on larger bodies.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        for (const auto& [name, value] : request.headers)
            transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            failLater(std::move(transfer), CURLE_FAILED_INIT, "could not start the request");
            return id;
        }
        transfers_.push_back(std::move(transfer));
        return id;
    }

    void cancel(RequestId id) {
        HttpResponse response;
        response.errorCode = HttpResponse::kCancelled;
        response.error = "cancelled";
        Completion completion;
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const auto& transfer) { return transfer->id == id; });
        if (it != transfers_.end()) {
            curl_multi_remove_handle(multi_, (*it)->easy);
            response.url = (*it)->url;
            completion = std::move((*it)->completion);
            transfers_.erase(it);
        } else {
            // Finished but not yet handed over: the caller no longer wants the answer.
            auto done = std::find_if(finished_.begin(), finished_.end(),
                                     [&](const Finished& f) { return f.id == id; });
            if (done == finished_.end()) return;  // unknown, delivered or already cancelled
            response.url = done->response.url;
            completion = std::move(done->completion);
            finished_.erase(done);
        }
        // On the next turn: the caller of cancel() is often in the middle of its own state change.
        if (completion)
            RunLoop::main().post([completion = std::move(completion), response = std::move(response)] {
                completion(response);
            });
    }

    void cancelAll() {
        std::vector<RequestId> ids;
        for (const auto& transfer : transfers_) ids.push_back(transfer->id);
        for (const auto& done : finished_) ids.push_back(done.id);
        for (RequestId id : ids) cancel(id);
    }

    size_t inFlight() const { return transfers_.size(); }

    std::vector<Sent> sent_;

private:
    void failLater(std::unique_ptr<Transfer> transfer, CURLcode code, const char* text) {
        HttpResponse response;
        response.errorCode = code;
        response.error = text;
        response.url = transfer->url;
        finished_.push_back({transfer->id, std::move(response), std::move(transfer->completion)});
    }

    // Takes every finished transfer out of curl first; completions run afterwards
    // (deliver), when they may freely send or cancel.
    void collect() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            CURLcode code = message->data.result;
            auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                   [&](const auto& transfer) { return transfer->easy == easy; });
            if (it == transfers_.end()) continue;
            Transfer& transfer = **it;
            HttpResponse response;
            response.url = transfer.url;
            response.errorCode = code;
            if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
                response.errorCode = CURLE_FILESIZE_EXCEEDED;
                response.error = "the answer is larger than " + std::to_string(transfer.maxBody) + " bytes";
                transfer.body.clear();
            }
            response.transportOk = response.errorCode == CURLE_OK;
            if (!response.transportOk && response.error.empty())
                response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = status;
            const char* type = nullptr;
            curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
            response.contentType = bareContentType(type);
            response.body = std::move(transfer.body);
            curl_multi_remove_handle(multi_, easy);
            finished_.push_back({transfer.id, std::move(response), std::move(transfer.completion)});
            transfers_.erase(it);
        }
    }

    static size_t writeBody(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (n > transfer.maxBody - std::min(transfer.maxBody, transfer.body.size())) {
            transfer.overCap = true;
            return 0;  // ends the transfer with a write error
        }
        transfer.body.append(data, n);
        return n;
    }

    static int receivedSoFar(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
        auto& transfer = *static_cast<Transfer*>(user);
        if (received < 0 || static_cast<unsigned long long>(received) <= transfer.maxBody) return 0;
        transfer.overCap = true;
        return 1;  // aborts the transfer
    }

    void deliver() {
        // One at a time from the queue: a completion may cancel a later one, and
        // if one throws the rest are still delivered on the next poll.
        while (!finished_.empty()) {
            Finished done = std::move(finished_.front());
            finished_.pop_front();
            if (done.completion) done.completion(done.response);
        }
    }

    CURLM* multi_ = nullptr;
    RequestId nextId_ = 1;
    std::vector<CURL*> idle_;  // before transfers_: their handles come back here
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::deque<Finished> finished_;
};

// The environment is never destroyed: requests may still be cancelled from other statics at exit.
HttpClient& HttpClient::shared() { return Environment::shared().http(); }

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;

HttpClient::RequestId HttpClient::send(HttpRequest request, Completion completion) {
    return impl_->send(std::move(request), std::move(completion));
}

void HttpClient::cancel(RequestId id) { impl_->cancel(id); }
void HttpClient::cancelAll() { impl_->cancelAll(); }
size_t HttpClient::inFlight() const { return impl_->inFlight(); }
double HttpClient::defaultTimeout() { return gDefaultTimeout; }
void HttpClient::setDefaultTimeout(double seconds) {
    if (seconds > 0) gDefaultTimeout = seconds;
}
const std::vector<HttpClient::Sent>& HttpClient::sent() const { return impl_->sent_; }
void HttpClient::clearSent() { impl_->sent_.clear(); }
