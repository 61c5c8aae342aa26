#pragma once
// HTTP/1.1 of our own for "http://" addresses, behind HttpClient: it writes the
// request in one buffer and reads the answer itself, on non-blocking sockets kept
// alive per host and port, so a request costs a few system calls and little else.
// HttpClient drives it from its run-loop source: prepare() gives the sockets to
// wait on (and shortens the wait to the nearest time limit), service() moves every
// ready request on. Finished requests are appended to a list the client hands
// over from the run loop; the engine itself never calls a completion.
//
// It takes addresses whose host is a literal IP or "localhost" and whose path and
// query need no escaping nor normalising; anything else (https, other names, a
// user in the address, dot segments, bytes that would need escaping) is left to
// libcurl.
#include "HttpClient.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A request that ended, waiting to be handed over.
struct HttpFinished {
    HttpClient::RequestId id = 0;
    HttpResponse response;
    HttpClient::Completion completion;

    // Takes over a transfer's id, completion and address, with its error code.
    HttpResponse& begin(HttpClient::RequestId requestId, HttpClient::Completion& from, std::string& url, int code) {
        id = requestId;
        completion = std::move(from);
        response.url = std::move(url);
        response.errorCode = code;
        return response;
    }
    // Takes over the body; one past the cap of `maxBody` bytes is dropped and the
    // request fails with CURLE_FILESIZE_EXCEEDED.
    void takeBody(std::string& body, bool overCap, size_t maxBody);
};

namespace httpbody {
// Appends n bytes to an answer's body held to `cap` bytes: false (nothing added)
// when they would pass it. Grown by doubling, but never past the cap: a body that
// ends near the cap must not hold twice its room.
bool appendCapped(std::string& body, const char* data, size_t n, size_t cap);
// Leaves HttpResponse::kRoomAfterBody zero bytes of room after a body of up to 256 KB.
void leaveRoomAfter(std::string& body);
// Moves s to a buffer of exactly `room` bytes. (The string's own growth doubles even
// on a reserve; only a new string takes exactly the room it is given.)
void moveToRoom(std::string& s, size_t room);
constexpr size_t kSpareBodyBytes = 256 * 1024;
}  // namespace httpbody

class PlainHttp {
public:
    PlainHttp();
    ~PlainHttp();
    PlainHttp(const PlainHttp&) = delete;
    PlainHttp& operator=(const PlainHttp&) = delete;

    // Starts the request if this engine takes its address, else returns false and
    // leaves every argument as it was. A request that fails at once (nothing to
    // connect to) is appended to `done`. `body` is an emptied buffer for the answer.
    bool start(HttpClient::RequestId id, HttpRequest& request, HttpClient::Completion& completion, size_t maxBody,
               double timeoutSeconds, std::string& body, std::vector<HttpFinished>& done);
    // Takes a request out: false when it is not in flight here. Its connection is
    // closed; `out` gets its id, address and completion.
    bool cancel(HttpClient::RequestId id, HttpFinished& out);
    void appendIds(std::vector<HttpClient::RequestId>& ids) const;
    size_t inFlight() const;

    // One socket to wait on; the same fields as a pollfd.
    struct Wait {
        int fd;
        short events;
        short revents;
    };
    // The sockets of the requests in flight; timeoutMs is lowered to the nearest time limit.
    const std::vector<Wait>& prepare(int& timeoutMs);
    std::vector<Wait>& waits();
    // Waits on the sockets prepare() gave (when nothing else has to be waited on).
    void wait(int timeoutMs);
    // Moves every ready request on; ended ones (time limits included) go to `done`.
    void service(std::vector<HttpFinished>& done);

    class Engine;

private:
    std::unique_ptr<Engine> engine_;
};
