/*
 * Keeps the app's files: where its data folder is, writes that replace a file whole, private
 * folders, setting damaged files aside, bounded reads, a lock on a folder, and clean-up of
 * interrupted writes. writeFileAtomically writes into a sibling named path + ".tmp-" + 12
 * characters from temporaryName and renames it over the target, so a reader sees the old file or
 * the new one, never half of either. removeStaleTemporaries matches exactly that name pattern to
 * delete temporaries left by writes that never reached their rename. preparePrivateFolder builds
 * on makeFolders and then proves that a file can be created in the folder. FolderLock holds an
 * exclusive flock for as long as its descriptor stays open.
 */
#include "Paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Settings.h"

namespace Paths {

// The "data.dir" setting wins; otherwise the system temp folder plus "lendclient-documents". The
// result is empty when no temp folder is found or the folder cannot be made. Owner-only
// permissions are applied only when this call creates the folder. Trailing slashes are trimmed but
// a lone "/" is kept, so "/data/app//" becomes "/data/app".
std::string documentsDirectory() {
    std::error_code ec;
    std::filesystem::path dir;
    const std::string configured = Settings::get("data.dir", "");
    if (!configured.empty()) {
        dir = configured;
    } else {
        dir = std::filesystem::temp_directory_path(ec);
        if (ec) return {};
        dir /= "lendclient-documents";
    }
    if (!std::filesystem::exists(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        if (ec) return {};
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    }
    std::string out = dir.string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// An empty folder gives the name alone; "a/" or "a" joined with "b" both give "a/b".
std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

namespace {

std::string reasonOf(const std::string& what, int err) { return what + ": " + std::strerror(err); }

bool fail(std::string* error, const std::string& what, int err) {
    if (error) *error = reasonOf(what, err);
    return false;
}

// A name of its own beside `path`; the exclusive create below never reuses one.
std::string temporaryName(const std::string& path) {
    // These are statics shared by every call, and the lock serialises the engine. Each name takes
    // 12 characters from 36 digits.
    static std::mutex mutex;
    static std::mt19937_64 engine{std::random_device{}()};
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::lock_guard<std::mutex> lock(mutex);
    std::string name = path + ".tmp-";
    for (int i = 0; i < 12; ++i) name += digits[engine() % 36];
    return name;
}

// Creates a new owner-only file exclusively; -1 with errno on failure.
int createExclusive(const std::string& path, std::string& made) {
    // Only a name clash (EEXIST) is retried. Any other failure returns -1 at once with open's
    // errno. After 100 clashes the result is -1 with errno EEXIST. O_NOFOLLOW refuses a symbolic
    // link planted at the chosen name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = temporaryName(path);
        int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Loops over partial writes and retries EINTR. A write of zero bytes is reported as EIO so the
// caller's strerror still has a reason.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// "a/b" gives "a", "/x" gives "/", and "x" gives ".".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Counts only Durability::Disk writes that got through their rename.
std::atomic<unsigned long long> diskWrites{0};

unsigned long long diskWriteCount() { return diskWrites.load(); }

// Steps run in order (create, chmod, write, optional fsync, close, rename), each only if the ones
// before it succeeded. `step` names the last step tried, so the message matches the failure. On
// any failure the temporary is removed and the target is left untouched.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error, Durability durability) {
    if (path.empty()) return fail(error, "no file name", EINVAL);
    std::string temp;
    int fd = createExclusive(path, temp);
    if (fd < 0) return fail(error, "cannot create a file beside " + path, errno);
    // The mode asked for at creation is narrowed by the umask only; make sure.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    std::string step = "cannot set the permissions of " + temp;
    if (ok) {
        ok = writeAll(fd, bytes);
        step = "cannot write " + temp;
    }
    if (ok && durability == Durability::Disk) {
        ok = ::fsync(fd) == 0;
        step = "cannot sync " + temp;
    }
    // errno is saved before close so the failing step's reason is not overwritten by close. A
    // close that fails after good steps is reported as a write failure.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
        step = "cannot write " + temp;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
        step = "cannot rename " + temp + " to " + path;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(error, step, err);
    }
    // The rename itself is durable only once the folder is synced.
    if (durability != Durability::Disk) return true;
    // The counter rises before the folder sync, and a failure to open or sync the folder does not
    // turn the result false.
    ++diskWrites;
    int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Parents are made first, each with mode 0700; EEXIST is accepted in case another process made the
// folder meanwhile. For "/a/b/c" when only "/a" exists, the calls recurse to "/a", then make
// "/a/b" and "/a/b/c". Something at the path that is not a folder fails with ENOTDIR.
bool makeFolders(const std::string& dir, std::string* error) {
    if (dir.empty()) return true;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) || fail(error, dir, ENOTDIR);
    if (errno != ENOENT) return fail(error, dir, errno);
    size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(dir.substr(0, slash), error)) return false;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return fail(error, "cannot make the folder " + dir, errno);
    return true;
}

// A folder others may write in is refused, not repaired. Group or other read or execute bits are
// removed instead: mode 0755 becomes 0700, while 0775 is refused with "(mode 0775)".
bool preparePrivateFolder(const std::string& dir, std::string* error) {
    if (dir.empty()) return fail(error, "no folder name", EINVAL);
    if (!makeFolders(dir, error)) return false;
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return fail(error, dir, errno);
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        if (error) *error = dir + ": others may write in it (mode " + mode + "); choose a folder of your own";
        return false;
    }
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) && ::chmod(dir.c_str(), S_IRWXU) != 0)
        return fail(error, "cannot make " + dir + " private", errno);
    // Writable for real: a file can be created in it (permissions alone do not tell,
    // for the superuser or on a read-only mount).
    std::string probe;
    // The probe gets a temporary name (".write-check.tmp-..."), so it never meets an existing
    // file, and it is deleted right away.
    int fd = createExclusive(Paths::join(dir, ".write-check"), probe);
    if (fd < 0) return fail(error, "cannot write in " + dir, errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

namespace {
// Renames without replacing what is at `to`: false with errno EEXIST when something is.
bool renameNew(const std::string& from, const std::string& to) {
    // RENAME_NOREPLACE makes the check and the rename one step. EINVAL or ENOSYS means the file
    // system or kernel does not offer it, so the fallback looks first and then renames.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot rename so: look first (the folder is ours alone).
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}
}  // namespace

// Tries path.damaged, then path.damaged.1, and so on up to kDamagedCopiesKept, which gives
// kDamagedCopiesKept + 1 names, and never overwrites an earlier copy. It returns an empty string
// when nothing is at the path or the path is a folder; otherwise it returns a message for the log.
std::string keepAside(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return {};
    for (size_t n = 0; n <= kDamagedCopiesKept; ++n) {
        std::string kept = path + ".damaged";
        if (n > 0) {
            kept += '.';
            kept += std::to_string(n);
        }
        if (renameNew(path, kept)) return "kept as " + kept;
        if (errno != EEXIST) return reasonOf("cannot be kept aside", errno);
    }
    return "cannot be kept aside (" + std::to_string(kDamagedCopiesKept + 1) + " damaged copies are there already)";
}

// *ok tells an empty file (returns "" with true) apart from a failure (returns "" with false).
// errno is put back after close so the caller sees the read error.
std::string readFile(const std::string& path, bool* ok) {
    if (ok) *ok = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string out;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            errno = err;
            return {};
        }
        if (n == 0) break;
        out.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    if (ok) *ok = true;
    return out;
}

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

// An exact multiple of 2^20 shows as megabytes: 3145728 gives "3 MB", while 1000000 gives "1000000
// bytes".
std::string megabytes(size_t bytes) {
    return bytes % (size_t{1} << 20) == 0 ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

}  // namespace

// A missing file returns the default StoredFile with no reason. I/O errors and folders are
// Unreadable; other non-regular files and oversize files are Unusable. Bytes are always cleared on
// a refusal.
StoredFile readStoredFile(const std::string& path, size_t maxBytes) {
    StoredFile out;
    auto refuse = [&](StoredFile::Status status, std::string reason) {
        out.status = status;
        out.reason = std::move(reason);
        out.bytes.clear();
        return out;
    };
    // Not blocking: opening a pipe with no writer would wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return out;
        return refuse(StoredFile::Status::Unreadable, std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refuse(StoredFile::Status::Unreadable, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return refuse(StoredFile::Status::Unreadable, std::strerror(EISDIR));
    // Pipes, devices and sockets are refused before any read. The non-blocking open only avoids
    // waiting at open time.
    if (!S_ISREG(st.st_mode)) return refuse(StoredFile::Status::Unusable, "not a regular file but " + kindOf(st.st_mode));
    const auto tooLarge = [&](unsigned long long size) {
        return refuse(StoredFile::Status::Unusable,
                      "larger than " + megabytes(maxBytes) + " (" + std::to_string(size) + " bytes)");
    };
    // A size check from fstat, before any reading.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge(static_cast<unsigned long long>(st.st_size));
    out.bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        // At most maxBytes + 1 bytes are ever read, enough to notice growth without reading it
        // all. With maxBytes 100 and a file that grows past 100 after fstat, the total reaches 101
        // and is refused as 101 bytes.
        const size_t room = std::min(sizeof chunk, maxBytes + 1 - out.bytes.size());
        ssize_t n = ::read(fd, chunk, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(StoredFile::Status::Unreadable, std::strerror(errno));
        if (n == 0) break;
        out.bytes.append(chunk, static_cast<size_t>(n));
        if (out.bytes.size() > maxBytes) return tooLarge(out.bytes.size());  // it grew meanwhile
    }
    out.status = StoredFile::Status::Read;
    return out;
}

// Any lock already held is released first. LOCK_NB makes a second holder fail at once with *inUse
// true instead of waiting. The lock lasts while fd_ stays open.
bool FolderLock::lock(const std::string& folder, std::string* error, bool* inUse) {
    if (inUse) *inUse = false;
    unlock();
    const std::string path = join(folder, kFileName);
    // Never through a link: the lock file is the folder's own.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return fail(error, "cannot make the lock file " + path, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            if (inUse) *inUse = true;
            if (error) *error = folder + " is in use by another program";
            return false;
        }
        return fail(error, "cannot lock " + path, err);
    }
    fd_ = fd;
    return true;
}

// Closing the descriptor releases the flock; fd_ -1 marks no lock held.
void FolderLock::unlock() {
    if (fd_ < 0) return;
    ::close(fd_);  // lets go of the lock
    fd_ = -1;
}

// Matches the file's own name + ".tmp-" + exactly 12 characters of 0-9 or a-z, the form
// temporaryName makes; folders are skipped. A directory iteration error ends the scan quietly. A
// write on the same path that is still running has a matching temporary too, and this removes it.
size_t removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const size_t slash = path.find_last_of('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
    std::error_code ec;
    size_t removed = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 12 || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool ours = true;
        for (size_t i = prefix.size(); i < name.size(); ++i)
            ours = ours && ((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'z'));
        if (!ours || it->is_directory(ec)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace Paths
