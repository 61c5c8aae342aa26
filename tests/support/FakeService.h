#pragma once
// The operator service as the tests see it: an HTTP server on 127.0.0.1 with an
// ephemeral port, on its own thread. A test stubs answers by method and path and
// reads the journal of what arrived, field by field in the order sent, with the
// request target kept exactly as received.
//
// Matching: a stub's path is compared with the request's path without its query
// (decoded, or as sent); an exact stub wins over a prefix stub; among stubs of the
// same kind the last one added wins. Method "*" matches every method. A request no
// stub answers gets 404 {"error":"no stub"} and is kept in unmatched().
//
// Connections are kept alive between requests. Answers go out as they are,
// uncompressed, unless an answer asks to be compressed (gzip, when the client
// accepts it); an answer whose headers name a Content-Encoding is sent as given.
//
// Every method may be called from the test's thread while the server runs;
// handlers run on the server's threads.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class FakeService {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    struct Answer {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
        Fields headers;
        bool compress = false;  // gzip'd when the client accepts it
        // Nothing is written and the connection closes: the service took the
        // request and its answer was lost on the way.
        bool dropped = false;
    };
    // 200 with JSON text.
    static Answer json(std::string body, int status = 200);
    // The request is read and its connection closed without an answer.
    static Answer droppedAnswer();

    struct Request {
        struct Part {
            std::string name;
            std::string fileName;
            std::string contentType;
            std::string data;
        };
        std::string method;
        std::string path;        // decoded, without the query
        std::string query;       // as sent: the target's text after "?"
        Fields queryFields;      // decoded ("+" as blank), in the order sent
        Fields formFields;       // url-encoded body, decoded, in the order sent
        std::vector<Part> parts; // multipart body, in the order sent
        std::string body;        // raw body (empty for multipart)
        std::string target;      // the request target exactly as received, undecoded
        std::string contentType; // of the request body, with its parameters
        Fields headers;
        int clientPort = 0;      // the client's end of the connection: equal for requests on one connection

        std::optional<std::string> queryField(const std::string& name) const;  // first one of that name
        std::optional<std::string> formField(const std::string& name) const;
        std::optional<std::string> header(const std::string& name) const;      // case-insensitive
    };
    using Handler = std::function<Answer(const Request&)>;

    FakeService();   // not started
    ~FakeService();  // stops
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    // Binds an ephemeral port and returns once the server accepts connections.
    void start();
    // Releases hanging requests and joins the server thread. Safe to call twice.
    void stop();
    bool running() const;
    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:PORT"

    // Stubs.
    void stub(const std::string& method, const std::string& path, std::string json, int status = 200);
    void stubRaw(const std::string& method, const std::string& path, int status, std::string contentType,
                 std::string body);
    void stubAnswer(const std::string& method, const std::string& path, Answer answer);
    // Answers in turn; the last one repeats.
    void stubSequence(const std::string& method, const std::string& path, std::vector<Answer> answers);
    void stubHandler(const std::string& method, const std::string& path, Handler handler);
    // Every path that starts with `prefix` ("/borrow/" answers "/borrow/12").
    void stubPrefix(const std::string& method, const std::string& prefix, std::string json, int status = 200);
    void stubPrefixHandler(const std::string& method, const std::string& prefix, Handler handler);
    // Holds the request without answering until release() or stop().
    void hang(const std::string& method, const std::string& path);
    // Answers every request held so far with `answer`; the hang stays for later requests.
    void release(Answer answer = json(R"({"error":"released"})", 503));
    size_t hanging() const;
    void clearStubs();

    // Journal.
    std::vector<Request> requests() const;
    std::vector<Request> requests(const std::string& method, const std::string& path) const;
    std::optional<Request> lastRequest(const std::string& path) const;
    size_t count(const std::string& path) const;
    std::vector<Request> unmatched() const;
    void clearRequests();  // the unmatched ones too
    // Blocks until `count(path) >= n` or the timeout (real seconds) ran out; for tests
    // whose client runs on another thread.
    bool waitForCount(const std::string& path, size_t n, double timeoutSeconds = 10.0) const;

    class Server;  // the HTTP side, in the .cpp

private:
    struct Stub {
        std::string method;
        std::string path;
        bool prefix = false;
        bool hang = false;
        std::vector<Answer> answers;
        size_t next = 0;
        Handler handler;
    };
    friend class Server;
    void addStub(Stub stub);
    // Called by the server for every request.
    Answer handle(Request request);

    std::unique_ptr<Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;  // journal grew, release(), stop()
    std::vector<std::shared_ptr<Stub>> stubs_;
    std::vector<Request> requests_;
    std::vector<Request> unmatched_;
    bool stopping_ = false;
    size_t hanging_ = 0;
    unsigned long long releaseGeneration_ = 0;
    Answer releaseAnswer_;
};
