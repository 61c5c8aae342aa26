#pragma once
// The application bundle's resources: files shipped in the source tree's
// resources/ folder (the build writes its place into SourcePaths.h; the
// setting "resource.dir" points elsewhere, for an installed copy or a test).
// pathForResource answers only files that exist, so a page can tell a missing
// resource from a present one instead of loading a path to nothing.
#include <optional>
#include <string>

namespace Bundle {
// The folder the resources are read from.
std::string resourcePath();
// pathForResource:ofType: "agreement_content", "html" -> ".../agreement_content.html";
// nullopt when there is no such file. Names with a path in them are refused.
std::optional<std::string> pathForResource(const std::string& name, const std::string& type);
// A "file://" URL for a local path (blanks and non-ASCII escaped).
std::string fileURLWithPath(const std::string& path);
}  // namespace Bundle
