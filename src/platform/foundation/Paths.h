#pragma once
// The application's folders and safe file writes.
//
// The documents folder is the setting "data.dir" when it is set (the app's data
// folder), else a folder "lendclient-documents" in the system's temporary
// folder. It is made, readable by its owner only, when missing.
#include <string>

namespace Paths {
// The documents folder, without a trailing "/"; "" when it cannot be made.
std::string documentsDirectory();
// The path of a file name in a folder.
std::string join(const std::string& folder, const std::string& name);
// Writes the bytes through a temporary file renamed over the path, so a reader
// sees the old file or the whole new one; owner-only permissions. False on failure.
bool writeFileAtomically(const std::string& path, const std::string& bytes);
// The whole file, or "" (and *ok false) when it cannot be read.
std::string readFile(const std::string& path, bool* ok = nullptr);
}  // namespace Paths
