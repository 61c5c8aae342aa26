#pragma once
// The HTTP client: libcurl's multi interface driven from the main run loop (it
// is a RunLoopSource), so no thread is started and every completion is delivered
// on the main thread. GET, form POST, a one-part multipart upload and cancel.
// TLS verification is on (the peer and its name); redirects are not followed (a 302 is reported as such).
// Only http and https addresses are fetched: any other (a file) fails before anything is read or sent
// (CURLE_UNSUPPORTED_PROTOCOL).
// The time limit defaults to 60 s (setDefaultTimeout; whoever reads the
// "http.timeout" setting feeds it in), a request may set its own.
//
// An answer's body is capped, as received and as unpacked (a small compressed
// answer may unpack to gigabytes): the setting "http.maxBodyBytes", 16 MB by
// default. An answer past it ends as a transport failure (errorCode
// CURLE_FILESIZE_EXCEEDED) with no body. Where libcurl would let a broken head
// through, the client fails it: a head cut before its blank line
// (CURLE_RECV_ERROR), a Content-Length that is not one number
// (CURLE_WEIRD_SERVER_REPLY).
//
// Connections are kept alive across requests, and libcurl sends a request once
// more when a reused connection dies before any byte of its answer. That is
// right for a load and wrong for a request that changes something: a POST, an
// upload, and a GET marked `sendOnce` go on a connection of their own, are never
// sent twice, and an answer that never came is a failure.
//
// A server may write an answer nobody asked for on a kept connection left idle
// (a 408 when its idle time ran out) and close it. Bytes already waiting on a
// kept connection before a request goes out are never taken for its answer: that
// connection is not used. A 408 that answers a request on a kept connection says
// the request was not read. Either way a load goes out once more on a new
// connection. A load goes out twice at most in all, libcurl's own sending again
// counted: when its connections keep dying under it, the third sending is not
// made and the load fails (CURLE_RECV_ERROR). An answer written within a millisecond of the request going out
// cannot be told from the request's own: HTTP/1.1 does not say which request
// an answer is for.
//
// Promises: every completion is called exactly once, on the main thread, from
// the run loop (never from inside send() or cancel()); a completion may send
// new requests or cancel others. A cancelled request gets a response with
// errorCode kCancelled on the next turn, unless it had already been delivered.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct HttpPart {
    std::string name;         // form field name
    std::string fileName;
    std::string contentType;
    std::string data;
};

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;             // already escaped
    std::vector<std::pair<std::string, std::string>> form;  // POST fields, sent in this order
    std::optional<HttpPart> part;                           // multipart upload (POST)
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutSeconds = 0;   // 0: the client's default
    // The request changes something (a GET that submits): never sent twice.
    // Every POST is taken so whatever this says.
    bool sendOnce = false;
};

struct HttpResponse {
    bool transportOk = false;  // false: no HTTP answer (refused, timed out, cancelled, ...)
    int errorCode = 0;         // curl code or kCancelled
    std::string error;         // text of the transport error
    long status = 0;
    std::string contentType;   // without parameters, lower-cased
    std::string body;  // a body up to 256 KB has kRoomAfterBody zero bytes of room after it
    std::string url;
    static constexpr int kCancelled = -999;
    static constexpr size_t kRoomAfterBody = 64;
    // A transport failure before the request went out (no such host, the
    // connection refused, the TLS handshake refused): the other end did nothing
    // with it. Any other failure may have come after the other end took it.
    bool neverSent() const;
};

class HttpClient {
public:
    using RequestId = uint64_t;
    using Completion = std::function<void(const HttpResponse&)>;

    static HttpClient& shared();
    RequestId send(HttpRequest request, Completion completion);
    void cancel(RequestId id);   // the completion gets a cancelled transport error
    void cancelAll();
    size_t inFlight() const;
    static constexpr size_t kDefaultMaxBodyBytes = 16u * 1024 * 1024;
    static double defaultTimeout();
    static void setDefaultTimeout(double seconds);
    // The certificates (PEM) trusted to sign a server's instead of the system's:
    // for tests, whose servers have an authority of their own; "" for the system's.
    // A server's certificate and its name are checked either way.
    static void setTrustedCertificates(std::string pem);
    // For tests only: false sends a request that changes something, and a load's
    // second try, on a kept connection, as a load's first try goes, so that a test
    // can show what else keeps the one from going twice and the other from going a
    // third time. True (the rule) again at every reset of the environment.
    static void setFreshConnections(bool fresh);
    // The requests made, for tests (method, url, form), oldest first; cleared on
    // demand. Only the latest kSentKept (at least) are kept: a long session would
    // otherwise keep every address it ever asked for.
    static constexpr size_t kSentKept = 1024;
    struct Sent { std::string method; std::string url; std::vector<std::pair<std::string, std::string>> form; };
    const std::vector<Sent>& sent() const;
    void clearSent();

    class Impl;
    HttpClient();
    ~HttpClient();
private:
    std::unique_ptr<Impl> impl_;
};
