#pragma once
// The demo operator service: every endpoint the app calls, with sample data and
// state in memory, on a loopback port.
#include <memory>
#include <string>

class DemoService {
public:
    struct Options { int port = 0; std::string dataDir; bool verbose = false; };
    explicit DemoService(Options options);
    ~DemoService();
    bool start();           // listens on 127.0.0.1 (port 0: a free one)
    void stop();
    int port() const;
    std::string baseUrl() const;     // http://127.0.0.1:PORT
    std::string serviceBase() const; // baseUrl() + "/rest"
    std::string pictureBase() const; // baseUrl() + "/mobile"
    class Impl;
private:
    std::unique_ptr<Impl> impl_;
};
