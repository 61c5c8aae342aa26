// lendclient-demo-service: the demo operator service on its own, until killed.
//   lendclient-demo-service [--port N] [--data DIR] [--verbose]
// Exit status: 0 when stopped; 1 when it cannot listen, or what its state held
// was lost; 2 when an option or its value cannot be used (a --data folder that
// is not there, no folder, or without its sample files: said on standard error).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DemoService.h"
#include "foundation/Text.h"

namespace {
void usage(FILE* to) {
    std::fprintf(to,
                 "usage: lendclient-demo-service [--port N] [--data DIR] [--verbose]\n"
                 "  --port N     listen on 127.0.0.1:N (0 or absent: a free port)\n"
                 "  --data DIR   sample data folder, read only (default: the source tree's tools/demo-service/data);\n"
                 "               one that is not there, no folder or without its two JSON files is refused\n"
                 "  --verbose    one line per request (method, path, status) on stderr, refused ones too\n");
}

bool takeValue(int argc, char** argv, int& i, const char* name, std::string& out) {
    size_t n = std::strlen(name);
    if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') {
        out = argv[i] + n + 1;
        return true;
    }
    if (std::strcmp(argv[i], name) != 0) return false;
    if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", name);
        std::exit(2);
    }
    out = argv[++i];
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit (ulimit -f) fails with EFBIG, as any failed
    // write does, instead of ending the service by SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
    DemoService::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string value;
        if (takeValue(argc, argv, i, "--port", value)) {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || port < 0 || port > 65535) {
                std::fprintf(stderr, "--port: not a port: %s\n", value.c_str());
                return 2;
            }
            options.port = static_cast<int>(port);
        } else if (takeValue(argc, argv, i, "--data", value)) {
            // Refused before anything starts, as the runner refuses its own folder.
            if (std::string why; !DemoService::usableSampleFolder(value, &why)) {
                std::fprintf(stderr, "lendclient-demo-service: the sample data folder cannot be used: %s\n",
                             text::escapedForLine(why).c_str());
                return 2;
            }
            options.dataDir = value;
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            options.verbose = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "unknown option: %s\n", argv[i]);
            usage(stderr);
            return 2;
        }
    }

    // The server's threads inherit this mask, so the signals reach sigwait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    DemoService service(options);
    if (!service.start()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    std::printf("demo service on %s (service base %s, pictures %s)\n", service.baseUrl().c_str(),
                service.serviceBase().c_str(), service.pictureBase().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    service.stop();
    return service.stateLost() ? 1 : 0;  // told in the log when it happened
}
