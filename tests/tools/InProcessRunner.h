#pragma once
// `lendclient ARGS` as a shell runs it, in the test's own process: the runner's
// command line with its standard output and error captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace inprocess {

struct Outcome {
    int status = -1;
    std::string out, err;
};

inline Outcome lendclient(std::vector<std::string> words) {
    words.insert(words.begin(), "lendclient");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    Outcome o;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    o.status = runnerMain(static_cast<int>(words.size()), argv.data());
    o.err = testing::internal::GetCapturedStderr();
    o.out = testing::internal::GetCapturedStdout();
    return o;
}

}  // namespace inprocess
