#include "KeptAliveServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Set on the accepting thread while a connection past the limit is refused: the
// connection's task then answers 503 at once and closes, on that thread.
thread_local bool tRefuse = false;

// A thread per connection, joined at shutdown; finished ones are joined as new
// connections come. At most `limit` at a time: a connection past it, or one whose
// thread the system will not start, is refused (503) instead of ending the process.
class ThreadPerConnection : public httplib::TaskQueue {
public:
    explicit ThreadPerConnection(size_t limit) : limit_(limit) {}

    void enqueue(std::function<void()> fn) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            reapFinished();
            if (workers_.size() < limit_) {
                auto done = std::make_shared<std::atomic<bool>>(false);
                try {
                    workers_.push_back({std::thread([fn, done] {
                                            fn();
                                            done->store(true);
                                        }),
                                        done});
                    return;
                } catch (const std::system_error&) {
                    // No thread to be had (a limit of the user's processes): refused below.
                }
            }
        }
        tRefuse = true;
        fn();
        tRefuse = false;
    }
    void shutdown() override {
        std::vector<Worker> workers;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            workers.swap(workers_);
        }
        for (auto& w : workers) w.thread.join();
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void reapFinished() {
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    size_t limit_;
    std::mutex mutex_;
    std::vector<Worker> workers_;
};

// Set by closeAfterAnswer() and dropWithoutAnswer() on the connection's own
// thread, where its handlers run.
thread_local bool tCloseAfterAnswer = false;
thread_local bool tDropWithoutAnswer = false;

// What a client still sends after an answer that closes the connection is read and
// dropped for at most this long and this much; then the connection goes anyway.
constexpr int kDrainMs = 2000;
constexpr size_t kDrainBytes = size_t{64} << 20;

// After the answer: no more to write, and the client's rest read away (not held).
void drain(socket_t sock) {
    ::shutdown(sock, SHUT_WR);
    char sink[16384];
    size_t dropped = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainMs);
    while (dropped < kDrainBytes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd p{sock, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = ::recv(sock, sink, sizeof sink, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        dropped += static_cast<size_t>(n);
    }
}

int toMs(time_t sec, time_t usec) { return static_cast<int>(sec * 1000 + usec / 1000); }

bool waitFor(socket_t sock, short events, int timeoutMs) {
    pollfd p{sock, events, 0};
    for (;;) {
        int n = ::poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

void addressOf(bool peer, socket_t sock, std::string& ip, int& port) {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    int rc = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&a), &len)
                  : ::getsockname(sock, reinterpret_cast<sockaddr*>(&a), &len);
    if (rc != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        auto* in = reinterpret_cast<sockaddr_in*>(&a);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (a.ss_family == AF_INET6) {
        auto* in = reinterpret_cast<sockaddr_in6*>(&a);
        ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
        port = ntohs(in->sin6_port);
    }
    ip = text;
}

// One connection's stream, read through a buffer: httplib reads the request
// line and headers a byte at a time, and bytes of a next request read ahead
// must survive to it.
class ConnectionStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    ConnectionStream(socket_t sock, int readTimeoutMs, int writeTimeoutMs)
        : sock_(sock), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

    bool is_readable() const override { return waitFor(sock_, POLLIN, readTimeoutMs_); }
    bool is_writable() const override { return waitFor(sock_, POLLOUT, writeTimeoutMs_); }

    // A request's head begins (its first byte is there): its lines and bytes are
    // counted from here, and it must be whole by `deadline`.
    void headBegins(Clock::time_point deadline) {
        inHead_ = true;
        requestLine_.clear();
        headBytes_ = 0;
        headLines_ = 0;
        lineLength_ = 0;
        headTooLarge_ = false;
        headLate_ = false;
        headDeadline_ = deadline;
    }
    // The head read so far passed a limit: the read failed, and nothing else was read.
    bool headTooLarge() const { return headTooLarge_; }
    // The head's time ran out before its blank line: the read failed.
    bool headLate() const { return headLate_; }
    // The request of the head read last, for a log line: its method and path
    // ("GET /rest/index"), without the query; "a request" before its line was whole.
    std::string requestNamed() const {
        const size_t method = requestLine_.find(' ');
        if (method == std::string::npos || method == 0 || requestLine_.back() != '\n') return "a request";
        const size_t end = requestLine_.find_first_of(" ?#\r\n", method + 1);
        return requestLine_.substr(0, end);
    }

    ssize_t read(char* ptr, size_t size) override {
        if (headTooLarge_) return -1;
        const ssize_t n = readSome(ptr, size);
        if (n > 0 && inHead_ && !countHead(ptr, static_cast<size_t>(n))) {
            headTooLarge_ = true;
            return -1;
        }
        return n;
    }

    ssize_t write(const char* ptr, size_t size) override {
        // Nothing of the answer leaves (a head past the limits is told otherwise).
        if (tDropWithoutAnswer || headTooLarge_ || headLate_) return static_cast<ssize_t>(size);
        if (!is_writable()) return -1;
        for (;;) {
            ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            return n;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(true, sock_, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(false, sock_, ip, port); }
    socket_t socket() const override { return sock_; }

    bool hasBuffered() const { return begin_ < end_; }

private:
    ssize_t readSome(char* ptr, size_t size) {
        if (begin_ < end_) return fromBuffer(ptr, size);
        if (!readable()) return -1;
        if (size >= sizeof buffer_) return receive(ptr, size);
        ssize_t n = receive(buffer_, sizeof buffer_);
        if (n <= 0) return n;
        begin_ = 0;
        end_ = static_cast<size_t>(n);
        return fromBuffer(ptr, size);
    }

    // Waits for bytes: within the read's time limit, and within what is left of
    // the head's time while a head is read.
    bool readable() {
        if (!inHead_) return is_readable();
        const auto readUntil = Clock::now() + std::chrono::milliseconds(readTimeoutMs_);
        for (;;) {
            const auto now = Clock::now();
            if (now >= headDeadline_) {
                headLate_ = true;
                return false;
            }
            if (now >= readUntil) return false;
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::min(headDeadline_, readUntil) - now);
            if (waitFor(sock_, POLLIN, static_cast<int>(wait.count()))) return true;
        }
    }

    // Counts the head's bytes and lines until its blank line; false past a limit.
    // (httplib reads a head a byte at a time and bounds a line, not their number.)
    bool countHead(const char* data, size_t n) {
        for (size_t i = 0; i < n && inHead_; ++i) {
            if (++headBytes_ > KeptAliveServer::kMaxHeadBytes) return false;
            if (headLines_ == 0 && requestLine_.size() < kRequestLineKept) requestLine_ += data[i];
            if (data[i] != '\n') {
                if (data[i] != '\r') ++lineLength_;
                continue;
            }
            if (lineLength_ == 0 && headLines_ > 0) inHead_ = false;  // the blank line: the body may follow
            else if (++headLines_ > KeptAliveServer::kMaxHeaderLines + 1) return false;  // the request line too
            lineLength_ = 0;
        }
        return true;
    }

    ssize_t fromBuffer(char* ptr, size_t size) {
        size_t n = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_ + begin_, n);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t receive(char* ptr, size_t size) {
        for (;;) {
            ssize_t n = ::recv(sock_, ptr, size, 0);
            if (n < 0 && errno == EINTR) continue;
            return n;
        }
    }

    socket_t sock_;
    int readTimeoutMs_;
    int writeTimeoutMs_;
    Clock::time_point headDeadline_{};
    bool headLate_ = false;
    char buffer_[4096];
    size_t begin_ = 0, end_ = 0;
    bool inHead_ = false;
    // The start of the head's first line, as far as its line break (for requestNamed()).
    static constexpr size_t kRequestLineKept = 2048;
    std::string requestLine_;
    size_t headBytes_ = 0;
    size_t headLines_ = 0;
    size_t lineLength_ = 0;
    bool headTooLarge_ = false;
};

// What a refused connection or head is told, written at once without waiting.
void tell(socket_t sock, const char* status, const char* rcd, const char* text) {
    const std::string body = std::string("{\"rcd\":\"") + rcd + "\",\"rmg\":\"" + text + "\"}";
    const std::string answer = std::string("HTTP/1.1 ") + status + "\r\nContent-Type: application/json\r\nConnection: close\r\n"
                               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    ::send(sock, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

bool acceptsGzip(const httplib::Request& req) {
    // Good enough for the clients here ("gzip", "deflate, gzip, br", "gzip;q=1").
    std::string accepted = req.get_header_value("Accept-Encoding");
    size_t at = accepted.find("gzip");
    return at != std::string::npos && accepted.compare(at, 10, "gzip;q=0") != 0 &&
           accepted.compare(at, 9, "gzip; q=0") != 0;
}

}  // namespace

KeptAliveServer::KeptAliveServer(size_t maxConnections) : maxConnections_(maxConnections) {
    new_task_queue = [maxConnections] { return new ThreadPerConnection(maxConnections); };
    set_tcp_nodelay(true);
    set_keep_alive_max_count(100000);
    set_keep_alive_timeout(30);
}

bool KeptAliveServer::bind_to_port(const std::string& host, int port, int socket_flags) {
    if (!httplib::Server::bind_to_port(host, port, socket_flags)) return false;
    listenWithRoomForAll();
    return true;
}

int KeptAliveServer::bind_to_any_port(const std::string& host, int socket_flags) {
    const int port = httplib::Server::bind_to_any_port(host, socket_flags);
    if (port > 0) listenWithRoomForAll();
    return port;
}

// httplib listens with a backlog of 5: listening again sets the queue's length
// (the system caps it at its own maximum).
void KeptAliveServer::listenWithRoomForAll() {
    const socket_t sock = svr_sock_;
    if (sock != INVALID_SOCKET) ::listen(sock, static_cast<int>(std::min<size_t>(maxConnections_, 65535)));
}

void KeptAliveServer::shutDown() {
    std::lock_guard<std::mutex> lock(mutex_);
    stop();
    for (auto& [sock, idle] : connections_)
        if (idle) ::shutdown(sock, SHUT_RDWR);
}

bool KeptAliveServer::process_and_close_socket(socket_t sock) {
    using Clock = std::chrono::steady_clock;
    // Just accepted: the first request's head is due a head's time from now.
    const Clock::time_point firstHeadDue = Clock::now() + headTimeout_;
    int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (tRefuse) {
        // On the accepting thread: told at once, never waited on.
        refused("a connection -> 503 (too many connections)");
        tell(sock, "503 Service Unavailable", "E503", "too many connections");
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return false;
    }
    bool ok = false;
    bool taken = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        taken = !stopping();
        if (taken) connections_[sock] = true;
    }
    // A connection accepted as the server stops is closed at once, not left open.
    if (taken) {
        ConnectionStream stream(sock, toMs(read_timeout_sec_, read_timeout_usec_), toMs(write_timeout_sec_, write_timeout_usec_));
        const int idleMs = static_cast<int>(keep_alive_timeout_sec_ * 1000);
        for (size_t served = 0;; ++served) {
            // Idle until the next request (or its end: shutDown(), the client
            // closing, the keep-alive time). A new connection is not idle but
            // owes its first request: it has a head's time from its accept, so
            // connections that send nothing cannot hold every place for the
            // keep-alive time; one that sent nothing is closed without a word.
            const int waitMs = served > 0 ? idleMs
                                          : static_cast<int>(std::max<long long>(
                                                0, std::chrono::ceil<std::chrono::milliseconds>(firstHeadDue - Clock::now()).count()));
            if (!stream.hasBuffered() && !waitFor(sock, POLLIN, waitMs)) {
                if (served == 0) refused("a connection closed (no request a head's time after it came)");
                break;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping()) break;
                connections_[sock] = false;
            }
            bool closed = false;
            tCloseAfterAnswer = false;
            tDropWithoutAnswer = false;
            stream.headBegins(served == 0 ? firstHeadDue : Clock::now() + headTimeout_);
            ok = process_request(stream, served + 1 >= keep_alive_max_count_, closed, {});
            if (stream.headTooLarge()) {
                // httplib answered 400 through the stream, which wrote nothing of it.
                refused(stream.requestNamed() + " -> 431 (request head too large)");
                tell(sock, "431 Request Header Fields Too Large", "E431", "request head too large");
                drain(sock);
                break;
            }
            if (stream.headLate()) {
                // Nothing of it is waited for any longer (closed below).
                refused(stream.requestNamed() + " -> 408 (request head not complete in time)");
                tell(sock, "408 Request Timeout", "E408", "request head not complete in time");
                break;
            }
            if (tDropWithoutAnswer) {
                tDropWithoutAnswer = false;
                break;
            }
            if (tCloseAfterAnswer) {
                tCloseAfterAnswer = false;
                drain(sock);
                break;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                connections_[sock] = true;
                if (!ok || closed || stopping()) break;
            }
        }
        // Out of the list before the descriptor is closed and its number reused.
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.erase(sock);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

void KeptAliveServer::setAnswer(const httplib::Request& req, httplib::Response& res, const std::string& body,
                                const std::string& contentType, bool compress) {
    if (body.empty()) {
        // httplib never compresses an empty body.
        res.set_content(body, contentType.c_str());
        return;
    }
    std::string zipped = compress && acceptsGzip(req) ? gzip(body) : std::string();
    if (!zipped.empty()) res.set_header("Content-Encoding", "gzip");
    auto data = std::make_shared<std::string>(zipped.empty() ? body : std::move(zipped));
    // A body from a provider of known length goes out as it is.
    res.set_content_provider(
        data->size(), contentType,
        [data](size_t offset, size_t length, httplib::DataSink& sink) {
            if (offset >= data->size()) return true;
            return sink.write(data->data() + offset, std::min(length, data->size() - offset));
        });
}

void KeptAliveServer::closeAfterAnswer() { tCloseAfterAnswer = true; }
void KeptAliveServer::dropWithoutAnswer() { tDropWithoutAnswer = true; }

std::string KeptAliveServer::gzip(const std::string& data) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string();
}
