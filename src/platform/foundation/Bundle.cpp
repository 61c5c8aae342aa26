/*
 * Locates shipped resource files and builds file URLs for local paths. The folder comes from the
 * resource.dir setting, with the build's path as the fallback.
 */
#include "Bundle.h"
#include "SourcePaths.h"

#include <filesystem>

#include "Settings.h"
#include "Url.h"

namespace Bundle {
std::string resourcePath() { return Settings::get("resource.dir", LC_RESOURCE_DIR); }

std::optional<std::string> pathForResource(const std::string& name, const std::string& type) {
    if (name.empty() || name.find('/') != std::string::npos || type.find('/') != std::string::npos ||
        name.find("..") != std::string::npos)
        return std::nullopt;
    std::string path = resourcePath() + "/" + name + (type.empty() ? "" : "." + type);
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path answer nullopt instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return path;
}

std::string fileURLWithPath(const std::string& path) { return "file://" + Url::escapeWhole(path); }
}  // namespace Bundle
