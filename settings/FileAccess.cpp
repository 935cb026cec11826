#include "settings/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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
// link must stay a link and the file behind it must change.
bool FollowLinks(const fs::path& path, fs::path* target)
{
    *target = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(*target, error)))
            return true;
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

// The name starts with a dot so that a temporary left behind by a killed
// process does not clutter the user's listing.
int CreateTemporary(const fs::path& target, std::string* tempPath)
{
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path name = target;
        name.replace_filename("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                              std::to_string(serial++) + ".tmp");
        *tempPath = name.string();
        // 0644 through open() so that the umask applies as for any new file.
        const int fd = ::open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void KeepOwnerAndMode(int fd, const fs::path& target)
{
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0)
        return;
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return;
    // A mixer started as root must not hand the user's file over to root;
    // for anyone else this fails harmlessly.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        return;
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

bool ReplaceFile(const std::string& path, std::string_view contents, std::string* reason)
{
    fs::path target;
    if (!FollowLinks(path, &target)) {
        *reason = Describe(path, "cannot follow the symbolic link", errno);
        return false;
    }
    std::string temporary;
    const int fd = CreateTemporary(target, &temporary);
    if (fd < 0) {
        const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
        *reason = Describe(path, "cannot create a temporary file in " + directory.string(), errno);
        return false;
    }
    KeepOwnerAndMode(fd, target);
    int error = 0;
    std::string failedStep = FillTemporary(fd, contents, &error);
    if (failedStep.empty() && ::rename(temporary.c_str(), target.c_str()) != 0) {
        failedStep = "cannot replace " + target.string();
        error = errno;
    }
    if (!failedStep.empty()) {
        ::unlink(temporary.c_str());
        *reason = Describe(path, failedStep, error);
        return false;
    }
    SyncDirectory(target.has_parent_path() ? target.parent_path() : fs::path("."));
    return true;
}
