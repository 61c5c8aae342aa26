#pragma once
// The demo operator service: every endpoint the app calls, with sample data and
// state in memory, on a loopback port. It stands in for the operator's service
// so that the app runs with nothing else installed.
//
// The state lives in memory; with a state file (the runner keeps one in its data
// folder, which it owns) it is saved after every request that changed it (what
// came due with the days included), before the answer goes out; a request whose
// handler only reads (DemoReader) is not looked at. It is restored at the next
// start, so a session token the app stored still opens the user centre after a
// restart and an answer the member saw is never lost to a kill. A request whose
// change cannot be saved is answered 500 and undone (stateLost() then tells the
// runner, whose run fails).
//
// Paths: "/rest/..." goes to the endpoint groups (DemoState.h: DemoRouter and the
// four register*Endpoints functions), one request at a time under the state's
// lock; "/mobile/..." answers every GET with a small PNG picture (its colour
// follows the path), so every picture address the service hands out works.
// "/gateway/..." is the payment gateway beside the service: its routes are
// registered with the endpoint groups under the same path (WalletPayEndpoints.cpp).
// Anything else, and an endpoint no group serves, is a 404 with
// {"rcd":"E404","rmg":"no such endpoint"}. A request body past 1 MB, as sent or
// as unpacked (gzip), is a 413 {"rcd":"E413",...} at its first byte past it; the
// service never holds more of it.
//
// The server runs on its own threads; start() returns once it accepts
// connections. Lines for the operator (SMS codes sent, and with `verbose` one line
// per request: method, path and status, never the query or the body, which carry
// passwords; a request or connection refused before it reached the service, 503,
// 431 or 408, or closed for sending nothing, gets its line too) go to `log`, or to
// stderr when no log function is given.
#include <functional>
#include <memory>
#include <string>

class DemoState;
class DemoRouter;

class DemoService {
public:
    struct Options {
        int port = 0;               // 0: a free port
        std::string dataDir;        // empty: the sample data of the source tree
        bool verbose = false;
        std::function<void(const std::string&)> log;  // called from the server's threads
        // When set, the state is saved there after every request that changed it and
        // restored from there on start. A file there that cannot be used (damaged,
        // of the wrong kind, saved under other sample data) is kept aside as
        // "<file>.damaged", named in the log, and the service starts afresh (what it
        // held is lost: stateLost()). Only the folder's owner may use it (the runner
        // locks the folder).
        std::string stateFile;
    };
    explicit DemoService(Options options);
    ~DemoService();  // stops
    DemoService(const DemoService&) = delete;
    DemoService& operator=(const DemoService&) = delete;

    bool start();           // listens on 127.0.0.1; false when the port cannot be had
    void stop();            // safe to call twice
    bool running() const;
    // What the state file held is lost: a change of the state could not be saved
    // during this run (told once in the log), or the file found at the start could
    // not be used and was kept aside (named in the log).
    bool stateLost() const;
    int port() const;
    std::string baseUrl() const;     // http://127.0.0.1:PORT
    std::string serviceBase() const; // baseUrl() + "/rest"
    std::string pictureBase() const; // baseUrl() + "/mobile"

    // The world and the routes. Lock state().mu while reading or changing the
    // state from another thread, and tell a change by state().changed() (it is
    // saved with the next request that changes the state, or at the stop); add
    // routes only before start().
    DemoState& state();
    DemoRouter& router();

    // The next request for `path` (below "/rest", e.g. "/friendsList") is answered
    // 500, as an operator's service answers while it is down: for trying what a
    // page does when its data fails to come.
    void failNext(const std::string& path);
    // The next request for `path` is answered `seconds` later (real time, at most an
    // hour): as over a slow network, for trying what a page does while its data is
    // on the way. It waits on its own server thread; every other request, the same
    // path's next ones included, is answered as usual meanwhile. The request is
    // handled when its wait ends, so its answer tells the state of then. A stop (and
    // answerHeldNow()) ends the wait at once.
    void slowNext(const std::string& path, double seconds);
    // Every request held by slowNext() is answered now, and the slow answers asked
    // for and not yet taken are forgotten (tests use it so that what they check
    // does not depend on how fast the machine is).
    void answerHeldNow();

    // Whether `dir` can serve as the sample data folder: a folder that is there,
    // holding products.json and demo-user.json, each a regular file that can be
    // read and is JSON. False with the reason in *why: the service started alone
    // refuses one that cannot (it would serve an empty platform without a word).
    static bool usableSampleFolder(const std::string& dir, std::string* why);

    // A valid PNG of size x size pixels in one colour (0xRRGGBB).
    static std::string solidPng(unsigned rgb, unsigned size = 8);

    class Impl;
private:
    std::unique_ptr<Impl> impl_;
};
