#pragma once
// The application's folders and safe file writes.
//
// The documents folder is the setting "data.dir" when it is set (the app's data
// folder), else a folder "lendclient-documents" in the system's temporary
// folder. It is made, readable by its owner only, when missing.
#include <cstddef>
#include <string>

namespace Paths {
// The documents folder, without a trailing "/"; "" when it cannot be made.
std::string documentsDirectory();
// The path of a file name in a folder.
std::string join(const std::string& folder, const std::string& name);
// How far writeFileAtomically() takes a file before it returns.
enum class Durability {
    // The file is synced before the rename and the folder after it: the new file
    // survives a crash of the machine.
    Disk,
    // Renamed into place without a sync: a reader, and the next start after the
    // process was killed however it ended, sees the new file; only a crash of the
    // machine may lose it. For files that change often and hold nothing that
    // must outlive a crash (a setting of the screen).
    Process,
};
// Writes the bytes through a temporary file renamed over the path, so a reader
// sees the old file or the whole new one. The temporary file has a name of its
// own beside the path, is created owner-only (0600) and exclusively (never
// through a link, never a file that is already there), and is synced as
// `durability` says. False on failure (EFBIG past the file-size limit as any
// other), with the reason (what failed and the system's text for its error) in
// *error; the old file is then left as it was.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr,
                         Durability durability = Durability::Disk);
// How many writes this process synced to disk so far (Durability::Disk, from any
// thread): what a command cost in syncs, for the tests and the benchmarks.
unsigned long long diskWriteCount();
// Makes a folder and the folders above it that are missing (new ones owner-only).
// False with the reason in *error, also when the path names something that is not a folder.
bool makeFolders(const std::string& dir, std::string* error = nullptr);
// Readies a folder that files will be written into: made when missing (new
// folders owner-only); refused, with the reason in *error, when it is not a folder
// or when no file can be created in it (a read-only mount, /proc).
bool prepareWritableFolder(const std::string& dir, std::string* error = nullptr);
// Readies a folder for private files: as prepareWritableFolder(), and a folder that
// others may read or enter is narrowed to its owner (0700); refused when others may
// write in it (a shared folder is not narrowed behind its users' backs).
bool preparePrivateFolder(const std::string& dir, std::string* error = nullptr);
// Moves what stands at `path` and cannot be used (a damaged file, a link, a pipe, a
// device, a folder) out of the way of the next write, itself and never what it
// leads to, and answers what happened for a message: "kept as <path>.damaged.3",
// "cannot be kept aside (<reason>)", or "" when nothing is there. The copies are
// numbered by age: the first is "<path>.damaged", each later one takes the number
// after the highest there (".damaged.1", ".2", ...), so no copy replaces another.
// Past ".damaged.<kDamagedCopiesKept>" the oldest copy goes and the others move
// down one place: the newest is always kept.
constexpr size_t kDamagedCopiesKept = 99;
std::string keepAside(const std::string& path);
// For a file that is written and never read back: a folder standing in its place,
// which no write can replace, is kept aside as keepAside() keeps it. Answers
// keepAside()'s message, or "" when no folder is there.
std::string keepAsideFolder(const std::string& path);

// The most a stored file (the settings, the demo service's state) may hold.
constexpr size_t kMaxStoredFileBytes = size_t{16} << 20;
// A stored file as readStoredFile() found it.
struct StoredFile {
    enum class Status {
        Read,        // `bytes` holds the whole file
        Missing,     // nothing there (a first start)
        Unusable,    // no regular file (a pipe, a device, a socket), or larger than the limit
        Unreadable,  // the system refused (a folder, no permission, an I/O error)
    };
    Status status = Status::Missing;
    std::string bytes;
    // Unusable and Unreadable: why, for a message ("not a regular file but a named pipe",
    // "larger than 16 MB (209715200 bytes)", the system's text such as "Is a directory").
    std::string reason;
};
// Reads a file that the app itself wrote, trusting nothing about what is there now:
// only a regular file (a link to one is followed) of at most maxBytes is read. It
// never waits on a pipe, never reads a device, never holds more than maxBytes + 1
// bytes, and a file that grows while it is read is unusable too.
StoredFile readStoredFile(const std::string& path, size_t maxBytes = kMaxStoredFileBytes);
// Removes the temporary files that writeFileAtomically() leaves beside `path` when
// the process is killed halfway ("<path>.tmp-" and twelve letters or digits). Only
// the owner of the folder may call it: another writer's file in progress would go.
// Answers how many were removed.
size_t removeStaleTemporaries(const std::string& path);

// The files the app writes in its data folder, by name: the settings, the
// in-process demo service's state, the installation's advertising identifier, the
// member's picked avatar, and the probe of a folder's check. Every writer takes its
// name from here, so that the sweep below knows each of them.
namespace DataFile {
inline constexpr const char* kSettings = "defaults.json";
inline constexpr const char* kDemoState = "demo-service.json";
inline constexpr const char* kAdvertisingIdentifier = "advertising-identifier";
inline constexpr const char* kAvatar = "userAvatar";
inline constexpr const char* kWriteCheck = ".write-check";
inline constexpr const char* kAll[] = {kSettings, kDemoState, kAdvertisingIdentifier, kAvatar, kWriteCheck};
}  // namespace DataFile
// What killed writes left halfway in a data folder: removeStaleTemporaries() of each
// of its files. Only for the folder's owner, once its lock is held. Answers how
// many were removed.
size_t sweepDataFolder(const std::string& folder);

// The whole file, or "" (and *ok false, errno telling why) when it cannot be read.
std::string readFile(const std::string& path, bool* ok = nullptr);

// One owner for a folder at a time: an advisory lock (flock) on a lock file in it,
// held while this object holds it. The system lets go of it when the process ends,
// however it ends, so a killed owner leaves no stale lock behind. Two locks of one
// process on one folder exclude each other too.
class FolderLock {
public:
    static constexpr const char* kFileName = "lock";
    FolderLock() = default;
    ~FolderLock() { unlock(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Takes the lock without waiting. False with the reason in *error; *inUse tells
    // whether another owner holds it (else the lock file could not be made).
    bool lock(const std::string& folder, std::string* error = nullptr, bool* inUse = nullptr);
    void unlock();
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
}  // namespace Paths
