#pragma once
// The HTTP client's two engines, for tests that run through both: our own
// HTTP/1.1 for "http://" (the default) and libcurl ("http.engine" = "curl").
#include <gtest/gtest.h>

#include <string>

#include "foundation/Settings.h"

namespace http_engines {

inline std::string name(const ::testing::TestParamInfo<const char*>& info) { return info.param; }

// Sets the engine for the test; the default again at the end.
struct Use {
    explicit Use(const char* engine) { Settings::set("http.engine", engine); }
    ~Use() { Settings::unset("http.engine"); }
};

}  // namespace http_engines

#define HTTP_CLIENT_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values("plain", "curl"), http_engines::name)
