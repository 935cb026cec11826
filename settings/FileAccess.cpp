#include "settings/FileAccess.h"

#include "base/Descriptor.h"
#include "settings/LinkRule.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The kernel gives up on link chains at this depth too (ELOOP).
constexpr int MaxLinkHops = 40;

std::string Describe(const std::string& path, const std::string& step, int error)
{
    return path + ": " + step + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Users who keep their dotfiles in a repository link the file there; the
// link must stay a link and the file behind it must change. A link that
// LinkRefusal refuses sets *refusal and EPERM.
bool FollowLinks(const fs::path& path, fs::path* target, std::string* refusal = nullptr)
{
    *target = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(*target, error)))
            return true;
        if (std::string refused = LinkRefusal(target->string()); !refused.empty()) {
            if (refusal)
                *refusal = std::move(refused);
            errno = EPERM;
            return false;
        }
        const fs::path link = fs::read_symlink(*target, error);
        if (error) {
            errno = error.value();
            return false;
        }
        *target = link.is_absolute() ? link : target->parent_path() / link;
    }
    errno = ELOOP;
    return false;
}

// ".Korbello.ini.<pid>.<serial>.tmp": the leading dot keeps a temporary left
// behind by a killed process out of the user's listing, and the process id
// tells a later start whether its writer is gone.
std::string TemporaryPrefix(const fs::path& target)
{
    return "." + target.filename().string() + ".";
}

constexpr std::string_view TemporarySuffix = ".tmp";

int CreateTemporary(const fs::path& target, std::string* tempPath)
{
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path name = target;
        name.replace_filename(TemporaryPrefix(target) + std::to_string(::getpid()) + "." + std::to_string(serial++) +
                              std::string(TemporarySuffix));
        *tempPath = name.string();
        // 0644 through open() so that the umask applies as for any new file.
        const int fd = ::open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id in a temporary's name, or 0 when the name is not
// one of ours.
pid_t WriterOf(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix) || !name.ends_with(TemporarySuffix))
        return 0;
    name.remove_prefix(prefix.size());
    name.remove_suffix(TemporarySuffix.size());
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos || dot > 9 || !AllDigits(name.substr(0, dot)) || !AllDigits(name.substr(dot + 1)))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(name.substr(0, dot))));
}

bool ProcessIsGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

fs::path DirectoryOf(const fs::path& target)
{
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// The copy takes the file's mode, owner and group. A mixer started as root
// must not hand the user's file over to root; a user who may write another
// user's file (a shared or group directory) cannot give the copy away, and
// the file must not change hands: false, with *error set, sends the write
// in place instead. A new file keeps what the copy was made with.
bool KeepOwnerAndMode(int fd, const fs::path& target, int* error)
{
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0)
        return true;
    struct stat copy {};
    const bool sameOwner = ::fstat(fd, &copy) == 0 && copy.st_uid == old.st_uid && copy.st_gid == old.st_gid;
    if (::fchmod(fd, old.st_mode & 07777) != 0 || (!sameOwner && ::fchown(fd, old.st_uid, old.st_gid) != 0)) {
        *error = errno;
        return false;
    }
    return true;
}

// Makes the rename itself survive a power cut; failing here loses nothing
// that the rename has not already replaced.
void SyncDirectory(const fs::path& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Writes, flushes and closes fd; returns the failing step or nothing.
std::string FillTemporary(int fd, std::string_view contents, int* error)
{
    std::string step;
    if (!WriteAll(fd, contents))
        step = "cannot write the temporary file";
    else if (::fsync(fd) != 0)
        step = "cannot flush the temporary file";
    *error = errno;
    if (::close(fd) != 0 && step.empty()) {
        step = "cannot close the temporary file";
        *error = errno;
    }
    return step;
}

}  // namespace

int ReadWholeFile(const std::string& path, std::string* contents, std::string* reason)
{
    contents->clear();
    // O_NONBLOCK: a FIFO at the path must not hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        *reason = Describe(path, "cannot open", error);
        return error;
    }
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
        *reason = Describe(path, "cannot examine", error);
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        *reason = path + ": not a regular file";
    }
    if (error == 0)
        contents->reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (error == 0) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got > 0) {
            contents->append(buffer, static_cast<std::size_t>(got));
        } else if (errno != EINTR) {
            error = errno;
            *reason = Describe(path, "cannot read", error);
        }
    }
    ::close(fd);
    if (error != 0)
        contents->clear();
    return error;
}

void CreateEmptyFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
}

namespace {

bool HoldsAlready(const fs::path& target, std::string_view contents)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) != contents.size())
        return false;
    std::string current;
    std::string ignored;
    return ReadWholeFile(target.string(), &current, &ignored) == 0 && current == contents;
}

// A user who write-protects the file freezes it, so the file is opened for
// writing before anything else, and what cannot be opened is not replaced
// either. Root opens any file, so a mode without a single write bit counts
// as the refusal it is for everyone else. False, with *error set, for a
// file that must be left alone; a missing file gives true and -1.
bool OpenExistingForWriting(const fs::path& target, int* fd, int* error)
{
    // O_NONBLOCK: a FIFO without a reader answers at once.
    *fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    *error = errno;
    if (*fd < 0)
        return *error == ENOENT;
    struct stat info {};
    if (::fstat(*fd, &info) == 0 && (info.st_mode & 0222) == 0) {
        ::close(*fd);
        *fd = -1;
        *error = EACCES;
        return false;
    }
    return true;
}

bool IsPlainFile(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Rewrites the open file itself. The space is reserved first, so that a full
// disk fails before the old contents are touched; only a crash halfway can
// leave a mix.
std::string OverwriteInPlace(int fd, std::string_view contents, int* error)
{
    std::string step;
    const int reserved = contents.empty() ? 0 : ::posix_fallocate(fd, 0, static_cast<off_t>(contents.size()));
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
        *error = reserved;
        return "cannot reserve room for the file";
    }
    if (::lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, contents))
        step = "cannot write the file in place";
    else if (::ftruncate(fd, static_cast<off_t>(contents.size())) != 0)
        step = "cannot cut the file to its new length";
    else if (::fsync(fd) != 0)
        step = "cannot flush the file";
    *error = errno;
    return step;
}

// Permission to the directory, not to the file, is what a temporary file
// needs; any other failure (a full disk, a read-only file system) must not
// lead to a rewrite in place that the same failure would break halfway.
bool DirectoryRefused(int error)
{
    return error == EACCES || error == EPERM;
}

// The directory lets the copy be made but not take the file's place: a
// sticky directory and another user's file (EPERM), a security module
// (EACCES), a file mounted on its own, as containers do (EBUSY).
bool ReplaceRefused(int error)
{
    return error == EPERM || error == EACCES || error == EBUSY;
}

WriteResult WriteInPlace(const std::string& path, int fd, std::string_view contents, std::string* reason)
{
    int error = 0;
    const std::string failedStep = OverwriteInPlace(fd, contents, &error);
    if (!failedStep.empty()) {
        *reason = Describe(path, failedStep, error);
        return WriteResult::Failed;
    }
    return WriteResult::WrittenInPlace;
}

// The file itself is rewritten when no copy can replace it; *reason says
// why, as the one-line notice tells the user.
WriteResult WriteInPlaceBecause(const std::string& path, int existing, std::string_view contents, std::string why,
                                std::string* reason)
{
    const WriteResult result = WriteInPlace(path, existing, contents, reason);
    if (result == WriteResult::WrittenInPlace)
        *reason = std::move(why);
    return result;
}

WriteResult WriteThroughTemporary(const std::string& path, const fs::path& target, int fd, const std::string& temporary,
                                  int existing, std::string_view contents, std::string* reason)
{
    int error = 0;
    std::string failedStep;
    bool inPlaceWillDo = false;
    if (!KeepOwnerAndMode(fd, target, &error)) {
        ::close(fd);
        failedStep = "cannot keep the owner and group of the file";
        inPlaceWillDo = true;
    } else {
        failedStep = FillTemporary(fd, contents, &error);
    }
    if (failedStep.empty() && ::rename(temporary.c_str(), target.c_str()) != 0) {
        failedStep = "cannot replace " + target.string();
        error = errno;
        inPlaceWillDo = ReplaceRefused(error);
    }
    if (failedStep.empty()) {
        SyncDirectory(DirectoryOf(target));
        return WriteResult::Replaced;
    }
    ::unlink(temporary.c_str());
    if (inPlaceWillDo && existing >= 0)
        return WriteInPlaceBecause(path, existing, contents, Describe(path, failedStep, error), reason);
    *reason = Describe(path, failedStep, error);
    return WriteResult::Failed;
}

}  // namespace

WriteResult WriteWholeFile(const std::string& path, std::string_view contents, std::string* reason)
{
    fs::path target;
    std::string refusal;
    if (!FollowLinks(path, &target, &refusal)) {
        *reason = refusal.empty() ? Describe(path, "cannot follow the symbolic link", errno) : refusal;
        return WriteResult::Failed;
    }
    if (HoldsAlready(target, contents))
        return WriteResult::Unchanged;
    int existingFd = -1;
    int error = 0;
    if (!OpenExistingForWriting(target, &existingFd, &error)) {
        *reason = Describe(path, "cannot be opened for writing, left as it is", error);
        return WriteResult::Failed;
    }
    const Descriptor existing(existingFd);
    if (existing.get() >= 0 && !IsPlainFile(existing.get())) {
        *reason = path + ": not a regular file";
        return WriteResult::Failed;
    }
    std::string temporary;
    const int fd = CreateTemporary(target, &temporary);
    if (fd >= 0)
        return WriteThroughTemporary(path, target, fd, temporary, existing.get(), contents, reason);
    error = errno;
    std::string why = Describe(path, "cannot create a temporary file in " + DirectoryOf(target).string(), error);
    if (existing.get() < 0 || !DirectoryRefused(error)) {
        *reason = why;
        return WriteResult::Failed;
    }
    return WriteInPlaceBecause(path, existing.get(), contents, std::move(why), reason);
}

int RemoveLeftoverTemporaries(const std::string& path)
{
    fs::path target;
    if (!FollowLinks(path, &target))
        return 0;
    const std::string prefix = TemporaryPrefix(target);
    std::error_code error;
    int removed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(DirectoryOf(target), error)) {
        const std::string name = entry.path().filename().string();
        const pid_t writer = WriterOf(name, prefix);
        struct stat info {};
        if (writer <= 0 || writer == ::getpid() || ::lstat(entry.path().c_str(), &info) != 0)
            continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || !ProcessIsGone(writer))
            continue;
        if (::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

FileStamp StampOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    constexpr int64_t NanosecondsPerSecond = 1000000000;
    return {true,
            info.st_dev,
            info.st_ino,
            info.st_size,
            info.st_mtim.tv_sec * NanosecondsPerSecond + info.st_mtim.tv_nsec,
            info.st_ctim.tv_sec * NanosecondsPerSecond + info.st_ctim.tv_nsec};
}

int FileAccess::Read(const std::string& path, std::string* contents, std::string* reason)
{
    return ReadWholeFile(path, contents, reason);
}

void FileAccess::CreateEmpty(const std::string& path)
{
    CreateEmptyFile(path);
}

WriteResult FileAccess::Write(const std::string& path, std::string_view contents, std::string* reason)
{
    return WriteWholeFile(path, contents, reason);
}

FileStamp FileAccess::Stamp(const std::string& path)
{
    return StampOf(path);
}

FileAccess& FileAccess::Disk()
{
    static FileAccess disk;
    return disk;
}
