#pragma once
// The HTTP server of the demo service and of the tests' fake service: httplib's
// routing and request parsing, with connections handled here.
//
// - Connections stay open between requests (keep-alive) with TCP_NODELAY set, so
//   a request on a kept-alive connection is answered at once instead of waiting
//   for the acknowledgement of the previous answer.
// - A thread per connection: an idle kept-alive connection holds a thread, so a
//   fixed pool could be used up by idle connections while a new one waits. Their
//   number is bounded: a connection past it is refused (503), never waited for.
//   The listen backlog is as large, so a burst of new connections waits in the
//   queue for their turn instead of for the system to retry them a second later.
// - A request's head is bounded in lines and bytes (httplib bounds one line only):
//   past it, 431 and the connection ends. It is bounded in time as a whole too
//   (each read has a time limit of its own, which a client sending a byte now and
//   then never meets): a connection's first head from the connection's accept, so
//   that connections sending nothing hold no place for long, and a later one on
//   a kept-alive connection from its first byte (the wait between requests is the
//   keep-alive time). Past it, 408 and the connection ends; one that sent nothing
//   at all is closed without a word. Bodies have only the time limit of each
//   read (an upload may be slow).
// - shutDown() returns at once: connections idle between requests are closed
//   (not waited out for the keep-alive time); a connection in the middle of a
//   request is closed once its answer is written.
// - httplib itself compresses every text answer with brotli at its top quality,
//   which costs milliseconds of CPU per answer. Answers set through setAnswer()
//   go out as they are, or gzip'd at the usual level when asked and accepted.
// - A handler that answers before it has read the whole request (a body past a
//   limit) calls closeAfterAnswer(): the connection ends after that answer, the
//   rest of the request is read and thrown away for a bounded while (so that the
//   client reads the answer instead of a reset), and never taken for a next request.
// - What it refuses before a handler sees it (503, 431, 408, a connection closed
//   for sending nothing) is told to the refusal log, when one is set.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class KeptAliveServer : public httplib::Server {
public:
    // Connections served at a time; past it (or when the system will not start a
    // thread) a new one is answered 503 and closed.
    static constexpr size_t kDefaultMaxConnections = 256;
    // A request's head (its line and headers): at most this many header lines and
    // bytes in all; past either the answer is 431 and the connection ends.
    static constexpr size_t kMaxHeaderLines = 100;
    static constexpr size_t kMaxHeadBytes = 64 * 1024;
    // The time a request's head may take to its blank line, from the connection's
    // accept for its first request, else from the head's first byte: far beyond
    // what a client sending its head at once needs.
    static constexpr std::chrono::milliseconds kDefaultHeadTimeout{5000};

    explicit KeptAliveServer(size_t maxConnections = kDefaultMaxConnections);
    // httplib's, with the listen backlog set to the connection limit.
    bool bind_to_port(const std::string& host, int port, int socket_flags = 0);
    int bind_to_any_port(const std::string& host, int socket_flags = 0);
    // Before the server listens.
    void setHeadTimeout(std::chrono::milliseconds timeout) { headTimeout_ = timeout; }
    // Before the server listens: a line for each connection or request refused
    // here, called on the connection's thread (or the accepting one, for a 503)
    // before the client is told:
    // "GET /rest/index -> 431 (request head too large)". The request is named by
    // its method and path alone (never its query, which may carry passwords).
    void setRefusalLog(std::function<void(const std::string&)> log) { refusalLog_ = std::move(log); }
    // Stops listening and closes the connections (see above). Call it instead of
    // stop(); then join the thread that runs listen_after_bind().
    void shutDown();

    // The answer's body and type; with `compress`, gzip'd when the request
    // accepts gzip (httplib's own compression is never used).
    static void setAnswer(const httplib::Request& req, httplib::Response& res, const std::string& body,
                          const std::string& contentType, bool compress);
    // gzip at zlib's default level (what services commonly use).
    static std::string gzip(const std::string& data);
    // From a handler (or the pre-routing handler): this request's connection closes
    // once its answer is written.
    static void closeAfterAnswer();
    // From a handler: nothing of this request's answer is written and its
    // connection closes (a service, or a proxy, that took the request and was gone).
    static void dropWithoutAnswer();

private:
    bool process_and_close_socket(socket_t sock) override;
    // stop() closes the listening socket first; read under mutex_ it orders
    // the connections' checks after shutDown()'s.
    bool stopping() const { return svr_sock_ == INVALID_SOCKET; }

    void listenWithRoomForAll();

    void refused(const std::string& line) const {
        if (refusalLog_) refusalLog_(line);
    }

    size_t maxConnections_;
    std::chrono::milliseconds headTimeout_ = kDefaultHeadTimeout;
    std::function<void(const std::string&)> refusalLog_;
    std::mutex mutex_;
    std::map<socket_t, bool> connections_;  // open connection -> idle between requests
};
