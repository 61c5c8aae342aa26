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
// sees the old file or the whole new one. The temporary file has a name of its
// own beside the path, is created owner-only (0600) and exclusively (never
// through a link, never a file that is already there), and is synced before the
// rename; the folder is synced after it. False on failure, with the reason (what
// failed and the system's text for its error) in *error; the old file is then
// left as it was.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);
// Makes a folder and the folders above it that are missing (new ones owner-only).
// False with the reason in *error, also when the path names something that is not a folder.
bool makeFolders(const std::string& dir, std::string* error = nullptr);
// Readies a folder for private files: made when missing; a folder that others may
// read or enter is narrowed to its owner (0700); refused, with the reason in
// *error, when it is not a folder, when others may write in it (a shared folder is
// not narrowed behind its users' backs), or when no file can be created in it.
bool preparePrivateFolder(const std::string& dir, std::string* error = nullptr);
// Moves a file that cannot be used out of the way of the next write, to
// "<path>.damaged" (replacing an older one), and answers what happened for a
// message: "kept as <path>.damaged", "cannot be kept aside (<reason>)", or ""
// when the path is no regular file.
std::string keepAside(const std::string& path);
// The whole file, or "" (and *ok false, errno telling why) when it cannot be read.
std::string readFile(const std::string& path, bool* ok = nullptr);
}  // namespace Paths
