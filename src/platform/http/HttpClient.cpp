#include "HttpClient.h"

#include "foundation/RunLoop.h"
#include "host/Environment.h"
#include "foundation/Settings.h"

#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string_view>

namespace {

double gDefaultTimeout = 60.0;
// The tests' own authority, trusted instead of the system's when set.
std::string gTrustedCertificates;
// A request that changes something, and a load's second try, on a connection of
// its own; off only in a test.
bool gFreshConnections = true;

// Finished easy handles kept for the next requests (their connections stay in
// the multi handle's cache either way).
constexpr size_t kIdleHandlesKept = 8;

// A delivered answer's body buffer up to this size is kept for the next answer.
constexpr size_t kSpareBodyBytes = 256 * 1024;

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// "http.maxBodyBytes", read again only when Settings::version() says it may have
// changed (every request would otherwise look it up in the environment): a positive
// whole number of bytes, else the default.
struct ClientSettings {
    uint64_t version = 0;
    size_t maxBodyBytes = HttpClient::kDefaultMaxBodyBytes;

    const ClientSettings& current() {
        const uint64_t now = Settings::version();
        if (now == version) return *this;
        version = now;
        maxBodyBytes = maxBodyBytesOf(Settings::get("http.maxBodyBytes"));
        return *this;
    }

    static size_t maxBodyBytesOf(const std::optional<std::string>& text) {
        if (!text) return HttpClient::kDefaultMaxBodyBytes;
        unsigned long long value = 0;
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (ec != std::errc() || end != text->data() + text->size() || value == 0) return HttpClient::kDefaultMaxBodyBytes;
        return static_cast<size_t>(std::min<unsigned long long>(value, SIZE_MAX / 2));
    }
};

std::string escape(CURL* easy, const std::string& text) {
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (!escaped) return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// "Text/HTML; charset=UTF-8" -> "text/html"
std::string bareContentType(const char* raw) {
    if (!raw) return {};
    std::string_view type(raw);
    std::string out(trimmed(type.substr(0, type.find(';'))));
    for (char& c : out) c = lower(c);
    return out;
}

// The value of a header line when it is the named header (a lower-case name), else nothing.
std::optional<std::string_view> headerValue(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line[name.size()] != ':') return std::nullopt;
    for (size_t i = 0; i < name.size(); ++i)
        if (lower(line[i]) != name[i]) return std::nullopt;
    return trimmed(line.substr(name.size() + 1));
}

// A Content-Length value: digits only, or a list of the same digits (a proxy may
// fold repeated headers). Anything else is no length.
std::optional<unsigned long long> contentLengthOf(std::string_view value) {
    std::optional<unsigned long long> length;
    while (true) {
        const size_t comma = value.find(',');
        std::string_view item = trimmed(value.substr(0, comma));
        unsigned long long n = 0;
        auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), n);
        if (item.empty() || ec != std::errc() || end != item.data() + item.size()) return std::nullopt;
        if (length && *length != n) return std::nullopt;
        length = n;
        if (comma == std::string_view::npos) return length;
        value.remove_prefix(comma + 1);
    }
}

// Moves s to a buffer of exactly `room` bytes. (The string's own growth doubles even
// on a reserve; only a new string takes exactly the room it is given.)
void moveToRoom(std::string& s, size_t room) {
    std::string roomy;
    roomy.reserve(room);
    roomy.append(s);
    s.swap(roomy);
}

// Appends n bytes to an answer's body held to `cap` bytes, grown by doubling but
// never past the cap: a body that ends near the cap must not hold twice its room.
void appendCapped(std::string& body, const char* data, size_t n, size_t cap) {
    const size_t needed = body.size() + n;
    if (needed > body.capacity()) {
        const size_t room = std::min(std::max(needed, 2 * body.capacity()), cap);
        if (room >= 2 * body.capacity()) body.reserve(room);
        else moveToRoom(body, room);
    }
    body.append(data, n);
}

// Leaves HttpResponse::kRoomAfterBody zero bytes of room after a body of up to 256 KB.
void leaveRoomAfter(std::string& body) {
    const size_t size = body.size();
    if (size > kSpareBodyBytes) return;
    if (body.capacity() - size < HttpResponse::kRoomAfterBody) moveToRoom(body, size + HttpResponse::kRoomAfterBody);
    body.append(HttpResponse::kRoomAfterBody, '\0');
    body.resize(size);
}

// A request that ended, waiting to be handed over.
struct Finished {
    HttpClient::RequestId id = 0;
    HttpResponse response;
    HttpClient::Completion completion;
};

}  // namespace

class HttpClient::Impl : public RunLoopSource {
public:
    // One easy handle and the state of the request it carries. The handle and this
    // object are kept together for later requests: the options every request has,
    // and the pointers libcurl is given (this object, its error buffer), are set
    // once when the handle is made and stay valid as long as it.
    struct Transfer {
        CURL* easy = nullptr;
        char errorText[CURL_ERROR_SIZE] = {};
        // The request's own.
        RequestId id = 0;
        curl_slist* headers = nullptr;  // when the request has headers of its own
        curl_mime* mime = nullptr;
        std::string url;
        std::string body;
        size_t maxBody = 0;    // on the body as received and as unpacked
        bool overCap = false;
        // The answer's head as it came: its blank line seen, and whether its
        // length was one number. libcurl lets a head cut mid-line end as a
        // success with no body, and reads "Content-Length: 2 6" as 2.
        bool headEnded = false;
        bool lengthBad = false;
        std::optional<unsigned long long> length;
        Completion completion;
        // A load may go out once more, on a new connection, when its kept connection
        // turns out to hold an answer nobody asked for (see beforeRequest).
        bool mayRetry = false;
        bool retried = false;
        // Times the request went out: libcurl sends a load again by itself when a
        // reused connection dies under it, and that send counts as its second
        // try as well. Never more than two (see beforeRequest).
        int sends = 0;
        bool spent = false;  // libcurl would have sent it once too often: it ended there
        bool reused = false;      // went out on a connection that had carried a request
        bool strayFound = false;  // ... which held bytes before the request went out
        long timeoutMs = 0;
        Impl* owner = nullptr;

        ~Transfer() {
            // The handle is out of the multi handle by now; it goes before what it points at.
            if (easy) curl_easy_cleanup(easy);
            if (mime) curl_mime_free(mime);
            if (headers) curl_slist_free_all(headers);
        }
    };
    Impl() {
        globalInit();
        multi_ = curl_multi_init();
        // No "Expect: 100-continue" round trip on larger bodies.
        expectNothing_ = curl_slist_append(nullptr, "Expect:");
        RunLoop::main().addSource(this);
    }

    ~Impl() override {
        RunLoop::main().removeSource(this);
        for (auto& transfer : transfers_) curl_multi_remove_handle(multi_, transfer->easy);
        transfers_.clear();
        finished_.clear();
        idle_.clear();
        curl_multi_cleanup(multi_);
        curl_slist_free_all(expectNothing_);
    }

    bool busy() const override { return !transfers_.empty() || pending() > 0; }

    void poll(int timeoutMs) override {
        int running = 0;
        if (!transfers_.empty()) {
            curl_multi_perform(multi_, &running);
            collect();
        }
        if (!transfers_.empty()) {
            int fds = 0;
            curl_multi_poll(multi_, nullptr, 0, pending() > 0 ? 0 : std::max(0, timeoutMs), &fds);
            curl_multi_perform(multi_, &running);
            collect();
        }
        deliver();
    }

    RequestId send(HttpRequest request, Completion completion) {
        RequestId id = nextId_++;
        if (sent_.size() >= 2 * kSentKept) sent_.erase(sent_.begin(), sent_.end() - (kSentKept - 1));
        sent_.push_back({request.method, request.url, request.form});

        const size_t maxBody = settings_.current().maxBodyBytes;
        double timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : gDefaultTimeout;

        std::unique_ptr<Transfer> transfer = takeHandle();
        transfer->id = id;
        transfer->url = std::move(request.url);
        transfer->completion = std::move(completion);
        transfer->maxBody = maxBody;
        transfer->overCap = false;
        transfer->headEnded = false;
        transfer->lengthBad = false;
        transfer->length.reset();
        transfer->reused = false;
        transfer->strayFound = false;
        transfer->retried = false;
        transfer->sends = 0;
        transfer->spent = false;
        transfer->errorText[0] = '\0';
        if (transfer->body.capacity() < spare_.capacity()) transfer->body.swap(spare_);
        CURL* easy = transfer->easy;
        if (!easy || !multi_) {
            failLater(std::move(transfer), CURLE_FAILED_INIT, "could not start the request");
            return id;
        }

        curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
        // The cap: a declared length past it is refused at once; the bytes as
        // received are counted by the progress callback, as unpacked by writeBody.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->maxBody));
        transfer->timeoutMs = static_cast<long>(std::llround(timeout * 1000.0));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer->timeoutMs);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 0L);
        if (gTrustedCertificates.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, nullptr);
        } else {
            curl_blob trusted{gTrustedCertificates.data(), gTrustedCertificates.size(), CURL_BLOB_COPY};
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &trusted);
        }

        bool isGet = request.method.empty() || request.method == "GET";
        bool isPost = request.method == "POST";
        transfer->mayRetry = isGet && !request.sendOnce && !request.part;
        // A request that changes something goes on a connection of its own: libcurl
        // sends a request again when a reused connection dies before its answer, and
        // the service may have acted on the first one.
        const bool submits = request.sendOnce || !isGet || request.part;
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, submits && gFreshConnections ? 1L : 0L);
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

        curl_slist* headers = expectNothing_;
        if (!request.headers.empty()) {
            transfer->headers = curl_slist_append(nullptr, "Expect:");
            for (const auto& [name, value] : request.headers)
                transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
            headers = transfer->headers;
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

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
            std::unique_ptr<Transfer> transfer = std::move(*it);
            transfers_.erase(it);
            response.url = std::move(transfer->url);
            completion = std::move(transfer->completion);
            recycle(std::move(transfer));
        } else {
            // Finished but not yet handed over: the caller no longer wants the answer.
            auto done = std::find_if(finished_.begin() + static_cast<std::ptrdiff_t>(finishedHead_), finished_.end(),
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
        for (size_t i = finishedHead_; i < finished_.size(); ++i) ids.push_back(finished_[i].id);
        for (RequestId id : ids) cancel(id);
    }

    size_t inFlight() const { return transfers_.size(); }

    std::vector<Sent> sent_;

private:
    // An idle handle, or a new one with the options every request has.
    std::unique_ptr<Transfer> takeHandle() {
        if (!idle_.empty()) {
            std::unique_ptr<Transfer> transfer = std::move(idle_.back());
            idle_.pop_back();
            return transfer;
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->owner = this;
        transfer->easy = curl_easy_init();
        if (transfer->easy) configure(*transfer);
        return transfer;
    }

    static void configure(Transfer& transfer) {
        CURL* easy = transfer.easy;
        // The sockets are opened and closed here, so that a kept connection can be
        // looked at before a request goes out on it.
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, openSocket);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, transfer.owner);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, closeSocket);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, transfer.owner);
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, beforeRequest);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
        // The peer's certificate and its name are checked, whatever libcurl's defaults.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, readHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, receivedSoFar);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        // Only web addresses: a service answer must not make us read local files,
        // neither by the address it names nor by a redirect (none is followed today).
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }

    // A handle out of the multi handle, whatever became of its request (done,
    // failed, cancelled halfway), kept for the next one. send() sets every option
    // that differs between requests, each time; one that carried a multipart body
    // is reset to no options and set up again, and a header list of the request's
    // own is let go of.
    void recycle(std::unique_ptr<Transfer> transfer) {
        if (!transfer->easy || idle_.size() >= kIdleHandlesKept) return;  // its destructor cleans up
        CURL* easy = transfer->easy;
        if (transfer->mime) {
            curl_easy_reset(easy);
            configure(*transfer);
            curl_mime_free(transfer->mime);
            transfer->mime = nullptr;
        }
        if (transfer->headers) {
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, expectNothing_);
            curl_slist_free_all(transfer->headers);
            transfer->headers = nullptr;
        }
        transfer->completion = nullptr;
        transfer->url.clear();
        keepSpare(transfer->body);  // a request cancelled halfway leaves what it had
        idle_.push_back(std::move(transfer));
    }

    // Takes a body buffer that is no longer needed, emptied, for a later answer.
    void keepSpare(std::string& body) {
        if (body.capacity() > spare_.capacity() && body.capacity() <= kSpareBodyBytes) spare_.swap(body);
        std::string().swap(body);
        spare_.clear();
    }

    size_t pending() const { return finished_.size() - finishedHead_; }

    void failLater(std::unique_ptr<Transfer> transfer, CURLcode code, const char* text) {
        Finished& done = finished_.emplace_back();
        done.id = transfer->id;
        done.response.errorCode = code;
        done.response.error = text;
        done.response.url = std::move(transfer->url);
        done.completion = std::move(transfer->completion);
        recycle(std::move(transfer));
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
            if (goesAgain(transfer, code)) continue;
            Finished& done = finished_.emplace_back();
            done.id = transfer.id;
            done.completion = std::move(transfer.completion);
            HttpResponse& response = done.response;
            response.url = std::move(transfer.url);
            if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
                code = CURLE_FILESIZE_EXCEEDED;
                response.error = "the answer is larger than " + std::to_string(transfer.maxBody) + " bytes";
            } else if (transfer.lengthBad) {
                code = CURLE_WEIRD_SERVER_REPLY;
                response.error = "the answer's Content-Length is not one number";
            } else if (code == CURLE_OK && !transfer.headEnded) {
                code = CURLE_RECV_ERROR;
                response.error = "the answer's head was cut short";
            } else if (transfer.strayFound) {
                code = CURLE_WEIRD_SERVER_REPLY;
                response.error = "the kept connection held an answer nobody asked for";
            } else if (transfer.spent) {
                code = CURLE_RECV_ERROR;
                response.error = "the connection ended before the answer, each time the request went out";
            }
            response.errorCode = code;
            response.transportOk = code == CURLE_OK;
            if (response.transportOk) {
                leaveRoomAfter(transfer.body);
                response.body = std::move(transfer.body);
            } else {
                transfer.body.clear();
                if (response.error.empty())
                    response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
            }
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = status;
            const char* type = nullptr;
            curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
            response.contentType = bareContentType(type);
            curl_multi_remove_handle(multi_, easy);
            std::unique_ptr<Transfer> owned = std::move(*it);
            transfers_.erase(it);
            recycle(std::move(owned));
        }
    }

    // A load that met an answer nobody asked for on a kept connection goes out once
    // more on a new connection: the bytes that waited there before it went out, or a
    // 408 as its answer there (a server's idle time ran out as the request came: it
    // was not read). The request is the same one, its time limit what is left of it.
    bool goesAgain(Transfer& transfer, CURLcode code) {
        long status = 0;
        if (code == CURLE_OK) curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        const bool stray = transfer.strayFound || (code == CURLE_OK && status == 408 && transfer.reused);
        if (!stray || !transfer.mayRetry || transfer.retried || transfer.sends >= 2) return false;
        curl_off_t spentUs = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_TOTAL_TIME_T, &spentUs);
        curl_multi_remove_handle(multi_, transfer.easy);
        transfer.retried = true;
        transfer.reused = false;
        transfer.strayFound = false;
        transfer.overCap = false;
        transfer.headEnded = false;
        transfer.lengthBad = false;
        transfer.length.reset();
        transfer.body.clear();
        transfer.errorText[0] = '\0';
        const long left = std::max(1L, transfer.timeoutMs - static_cast<long>(spentUs / 1000));
        curl_easy_setopt(transfer.easy, CURLOPT_TIMEOUT_MS, left);
        curl_easy_setopt(transfer.easy, CURLOPT_FRESH_CONNECT, gFreshConnections ? 1L : 0L);
        curl_easy_setopt(transfer.easy, CURLOPT_FORBID_REUSE, 0L);
        return curl_multi_add_handle(multi_, transfer.easy) == CURLM_OK;
    }

    // The sockets libcurl opened, and whether each has carried a request yet.
    struct Socket {
        curl_socket_t fd;
        bool carried = false;
    };

    static curl_socket_t openSocket(void* user, curlsocktype, curl_sockaddr* address) {
        const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (fd < 0) return CURL_SOCKET_BAD;
        static_cast<Impl*>(user)->sockets_.push_back({fd});
        return fd;
    }

    static int closeSocket(void* user, curl_socket_t fd) {
        auto& sockets = static_cast<Impl*>(user)->sockets_;
        sockets.erase(std::remove_if(sockets.begin(), sockets.end(), [&](const Socket& s) { return s.fd == fd; }),
                      sockets.end());
        return ::close(fd);
    }

    static int portOf(const sockaddr_storage& a) {
        if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
        if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
        return -1;
    }

    // Called once the connection is there (made or kept), before the request goes
    // out. A kept connection must be quiet: whatever waits on it now (a 408 that a
    // server wrote when the connection's idle time ran out, then closed) came before
    // the request and is no answer to it. libcurl only checks for a closed one, and
    // would take such bytes as the answer. The request is then not sent, the
    // connection is not kept, and a load goes out again on a new one.
    static int beforeRequest(void* user, char*, char*, int remotePort, int localPort) {
        auto& transfer = *static_cast<Transfer*>(user);
        const int go = goesOut(transfer, remotePort, localPort);
        if (go != CURL_PREREQFUNC_OK) return go;
        // A third time is never sent: a load goes twice at most, libcurl's own
        // sending again counted; a request that changes something goes once.
        const int most = transfer.mayRetry ? 2 : 1;
        if (transfer.sends >= most) {
            transfer.spent = true;
            curl_easy_setopt(transfer.easy, CURLOPT_FORBID_REUSE, 1L);
            return CURL_PREREQFUNC_ABORT;
        }
        ++transfer.sends;
        return CURL_PREREQFUNC_OK;
    }

    // Whether the request may go out on the connection libcurl picked: not on a
    // kept one where bytes wait that nobody asked for.
    static int goesOut(Transfer& transfer, int remotePort, int localPort) {
        for (Socket& socket : transfer.owner->sockets_) {
            sockaddr_storage local{}, remote{};
            socklen_t localLength = sizeof local, remoteLength = sizeof remote;
            if (::getsockname(socket.fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
                ::getpeername(socket.fd, reinterpret_cast<sockaddr*>(&remote), &remoteLength) != 0 ||
                portOf(local) != localPort || portOf(remote) != remotePort)
                continue;
            transfer.reused = socket.carried;
            socket.carried = true;
            if (!transfer.reused) return CURL_PREREQFUNC_OK;
            pollfd waiting{socket.fd, POLLIN, 0};
            if (::poll(&waiting, 1, 0) == 0) return CURL_PREREQFUNC_OK;
            transfer.strayFound = true;
            curl_easy_setopt(transfer.easy, CURLOPT_FORBID_REUSE, 1L);
            return CURL_PREREQFUNC_ABORT;
        }
        transfer.reused = false;
        return CURL_PREREQFUNC_OK;
    }

    static size_t writeBody(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (n > transfer.maxBody - std::min(transfer.maxBody, transfer.body.size())) {
            transfer.overCap = true;
            return 0;  // ends the transfer with a write error
        }
        if (transfer.body.empty() && n >= CURL_MAX_WRITE_SIZE) {
            // A large answer: room for what it declared at once, rather than growing step by step.
            curl_off_t declared = -1;
            curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
            if (declared > static_cast<curl_off_t>(n))
                transfer.body.reserve(std::min(static_cast<size_t>(declared), transfer.maxBody));
        }
        appendCapped(transfer.body, data, n, transfer.maxBody);  // within the cap: checked above
        return n;
    }

    // Each line of the answer's head (and of an interim answer's, and the trailer's).
    static size_t readHeader(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t n = size * count;
        std::string_view line(data, n);
        if (line.substr(0, 5) == "HTTP/") {  // a status line: a new head begins
            transfer.headEnded = false;
            transfer.length.reset();
        } else if (line == "\r\n" || line == "\n") {
            transfer.headEnded = true;
        } else if (!transfer.headEnded) {
            if (auto value = headerValue(line, "content-length")) {
                auto length = contentLengthOf(*value);
                if (!length || (transfer.length && *transfer.length != *length)) {
                    transfer.lengthBad = true;
                    return 0;  // ends the transfer
                }
                transfer.length = length;
            }
        }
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
        while (pending() > 0) {
            Finished done = std::move(finished_[finishedHead_++]);
            if (finishedHead_ == finished_.size()) {
                finished_.clear();  // keeps its room for the next answers
                finishedHead_ = 0;
            }
            if (done.completion) done.completion(done.response);
            keepSpare(done.response.body);
        }
    }

    ClientSettings settings_;
    std::vector<Socket> sockets_;
    CURLM* multi_ = nullptr;
    curl_slist* expectNothing_ = nullptr;  // the header list of a request with none of its own
    RequestId nextId_ = 1;
    std::vector<std::unique_ptr<Transfer>> idle_;
    std::string spare_;  // an emptied body buffer for the next answer
    std::vector<std::unique_ptr<Transfer>> transfers_;
    // Answers not yet handed over: those from finishedHead_ on.
    std::vector<Finished> finished_;
    size_t finishedHead_ = 0;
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
void HttpClient::setTrustedCertificates(std::string pem) { gTrustedCertificates = std::move(pem); }
void HttpClient::setFreshConnections(bool fresh) { gFreshConnections = fresh; }
const std::vector<HttpClient::Sent>& HttpClient::sent() const { return impl_->sent_; }
void HttpClient::clearSent() { impl_->sent_.clear(); }

bool HttpResponse::neverSent() const {
    if (transportOk) return false;
    switch (errorCode) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_FAILED_INIT:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return true;
    default:
        return false;
    }
}
