/*
 * Checks a path that is about to be written through symbolic links. LinkChainRefusal follows the
 * chain one link at a time and puts each through LinkRefusal; the first reason found ends the
 * walk, and an empty string means no objection.
 */
#include "settings/LinkRule.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string DirectoryOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // The root keeps its slash: "/x" gives "/", "/a/x" gives "/a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string LinkRefusal(const std::string& path)
{
    struct stat link {};
    // lstat describes the link itself; stat would follow it and never report one.
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return {};
    const uid_t me = ::geteuid();
    if (link.st_uid != me)
        return path + ": a symbolic link of another user (" + std::to_string(link.st_uid) + "), not written through";
    struct stat directory {};
    const std::string where = DirectoryOf(path);
    if (::stat(where.c_str(), &directory) == 0 && (directory.st_mode & S_ISVTX) && directory.st_uid != me)
        return path + ": a symbolic link in " + where + ", a shared directory that is not ours, not written through";
    return {};
}

std::string LinkChainRefusal(const std::string& path)
{
    std::string at = path;
    // The kernel gives up on link chains at this depth too (ELOOP).
    for (int hop = 0; hop < 40; ++hop) {
        if (std::string refused = LinkRefusal(at); !refused.empty())
            return refused;
        char target[4096];
        const ssize_t length = ::readlink(at.c_str(), target, sizeof target - 1);
        if (length < 0)
            return {};  // no link (any more): the open that follows reports the rest
        const std::string next(target, static_cast<std::size_t>(length));
        // A relative target counts from the link's own directory: "/a/b" pointing to "c" leads to
        // "/a/c".
        at = next.starts_with('/') ? next : DirectoryOf(at) + "/" + next;
    }
    return {};
}
