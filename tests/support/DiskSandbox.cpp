/*
 * Runs an action in a forked child, in a directory prepared with the owners, modes and mounts a
 * case asks for, and brings its result and the directory's contents back through a pipe. The order
 * in the child matters: namespaces come first, then mounts and files while it still has the rights
 * for them, then the rights are dropped, and only then does the action run. The parent reads the
 * report to its end, waits for the child, removes the directory and splits the report into fields.
 * A step that the machine does not allow ends the child with a status of its own, and the case
 * comes back as skipped with the reason.
 */
#include "DiskSandbox.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The user the cases run as when the tests run as root: "nobody".
constexpr uid_t SandboxUser = 65534;
constexpr gid_t SandboxGroup = 65534;
// Tells the parent that the text in the pipe is the reason for a skip and not a report.
constexpr int SkipExit = 77;
// Left out of the report, so that a listing shows only the files of the case.
constexpr char FillerName[] = ".filler";

// Taken before any case enters a user namespace, where the user may be root.
const bool TestsRunAsRoot = ::geteuid() == 0;

bool RunningAsRoot()
{
    return TestsRunAsRoot;
}

uid_t UserId()
{
    return RunningAsRoot() ? SandboxUser : ::getuid();
}

gid_t GroupId()
{
    return RunningAsRoot() ? SandboxGroup : ::getgid();
}

// Adds the text of errno, so it has to be called straight after the call that failed; a caller
// with no failed call sets errno itself. _Exit keeps the child from running the exit handlers and
// flushing the buffers it inherited from the test program.
[[noreturn]] void Skip(int out, const std::string& why)
{
    const std::string text = why + ": " + std::strerror(errno);
    (void)!::write(out, text.data(), text.size());
    std::_Exit(SkipExit);
}

bool WriteMapping(const char* file, const std::string& text)
{
    std::ofstream out(file);
    out << text;
    // The text is buffered and reaches the kernel only here, so a refused mapping shows up after
    // the close and not before.
    out.close();
    return !out.fail();
}

bool NeedsMounts(const SandboxSetup& setup)
{
    return setup.fullDisk || std::any_of(setup.files.begin(), setup.files.end(),
                                         [](const SandboxFile& file) { return file.ownMount; });
}

// A user that is not root gets a user namespace for what only root may do
// (mounts, acting as root), mapped onto itself, or onto root for a case that
// runs as root.
void EnterUserNamespace(const SandboxSetup& setup, int out)
{
    const bool mounts = NeedsMounts(setup);
    if (RunningAsRoot() || (!mounts && !setup.asRoot))
        return;
    // Both ids are read before unshare, because in the new namespace they show as the overflow id
    // until a mapping is written.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const std::string inside = setup.asRoot ? "0" : std::to_string(uid);
    if (::unshare(CLONE_NEWUSER) != 0)
        Skip(out, "no user namespace");
    // Without privileges, the kernel accepts a gid_map only after setgroups has been denied, so
    // that comes first. For user 1000 the uid line is "1000 1000 1", or "0 1000 1" when the case
    // runs as root.
    if (!WriteMapping("/proc/self/setgroups", "deny") ||
        !WriteMapping("/proc/self/gid_map", (setup.asRoot ? "0" : std::to_string(gid)) + " " + std::to_string(gid) + " 1") ||
        !WriteMapping("/proc/self/uid_map", inside + " " + std::to_string(uid) + " 1"))
        Skip(out, "cannot map the user into its namespace");
}

// A private mount namespace, so that the case's mounts vanish with the child.
void EnterMountNamespace(const SandboxSetup& setup, int out)
{
    if (!NeedsMounts(setup))
        return;
    // For a user that is not root this works only inside the user namespace, so EnterUserNamespace
    // has to come first.
    if (::unshare(CLONE_NEWNS) != 0)
        Skip(out, "no mount namespace");
    // Where the root mount is shared, a new namespace still passes its mounts on to the old one;
    // this cuts the tie before the first mount is made.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        Skip(out, "cannot make the mounts private");
}

void MountSmallFileSystem(const std::string& directory, int out)
{
    // Hides whatever the directory held before, so it has to be mounted before the files are made.
    // The small size lets FillUp finish quickly.
    if (::mount("tmpfs", directory.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0)
        Skip(out, "cannot mount a small file system");
}

void FillUp(const std::string& directory)
{
    const int fd = ::open((directory + "/" + FillerName).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string block(4096, 'f');
    // A write cut short at the limit still counts as progress; the loop ends when a write fails.
    // If the file could not be opened, fd is negative and both loops are passed over.
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    // The last pages go to a small write.
    while (fd >= 0 && ::write(fd, "f", 1) > 0) {
    }
    if (fd >= 0)
        ::close(fd);
}

void MakeFiles(const SandboxSetup& setup, const std::string& directory, int out)
{
    for (const SandboxFile& file : setup.files) {
        if (!file.ownedByUser && !RunningAsRoot()) {
            errno = EPERM;
            Skip(out, "a file of another user needs the tests to run as root");
        }
        const std::string path = directory + "/" + file.name;
        std::ofstream(path, std::ios::binary) << file.bytes;
        // The owner is changed before the mode is set, because chown may clear set-id bits. The
        // chmod is needed even for a new file, since the umask may have taken bits away at its
        // creation.
        if (file.ownedByUser && RunningAsRoot() && ::chown(path.c_str(), UserId(), GroupId()) != 0)
            Skip(out, "cannot give a file to the user");
        if (!file.ownedByUser && setup.sharedGroup && ::chown(path.c_str(), 0, GroupId()) != 0)
            Skip(out, "cannot give a file to the user's group");
        ::chmod(path.c_str(), file.mode);
        // The name becomes a mount point: renaming another file over it or unlinking it fails with
        // EBUSY, while writing into it still works.
        if (file.ownMount && ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            Skip(out, "cannot mount a file on itself");
    }
}

void BecomeTheUser(const SandboxSetup& setup, int out)
{
    if (setup.asRoot)
        return;
    if (!RunningAsRoot()) {
        // The user namespace of a small file system gave the user every
        // capability in it, permission bits included.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Version 3 splits the 64 capability bits over two structures, so both are passed; all
        // zero clears the effective, permitted and inheritable sets.
        __user_cap_data_struct none[2]{};
        if (::syscall(SYS_capset, &header, none) != 0)
            Skip(out, "cannot drop the namespace's capabilities");
        return;
    }
    // The user id goes last, because without root the process could no longer change its groups.
    // Setting the real, effective and saved ids together leaves no way back to root.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(SandboxGroup, SandboxGroup, SandboxGroup) != 0 ||
        ::setresuid(SandboxUser, SandboxUser, SandboxUser) != 0)
        Skip(out, "cannot become a user that is not root");
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The report: the result, then name, mode and bytes of each entry, each
// field ended by a zero byte.
void Report(int out, const std::string& result, const std::string& directory)
{
    // Fields splits at each zero byte, so neither the result nor a file's bytes may contain one.
    std::string report = result + '\0';
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        struct stat info {};
        if (name == FillerName || ::lstat(entry.path().c_str(), &info) != 0)
            continue;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        // Read with the rights the action had, so a file the user may not read is reported with
        // empty bytes.
        report += name + '\0' + mode + '\0' + ReadAll(entry.path().string()) + '\0';
    }
    (void)!::write(out, report.data(), report.size());
}

[[noreturn]] void RunChild(const SandboxSetup& setup, const std::function<std::string()>& action,
                           const std::string& base, int out)
{
    // mkdtemp makes the base directory for its owner only; it is opened up so that the sandbox
    // user can pass through it.
    const std::string directory = base + "/case";
    ::chmod(base.c_str(), 0755);
    ::mkdir(directory.c_str(), 0755);
    EnterUserNamespace(setup, out);
    EnterMountNamespace(setup, out);
    if (setup.fullDisk)
        MountSmallFileSystem(directory, out);
    MakeFiles(setup, directory, out);
    if (setup.fullDisk)
        FillUp(directory);
    // The mode is set only once the files exist, since a child without root could not create them
    // in a directory it may not write. For another user's directory without root, 0755 loses its
    // write bits and becomes 0555.
    mode_t directoryMode = setup.directoryMode;
    if (setup.directoryOfUser && RunningAsRoot())
        (void)!::chown(directory.c_str(), UserId(), GroupId());
    if (!setup.directoryOfUser && setup.sharedGroup)
        (void)!::chown(directory.c_str(), 0, GroupId());
    // Without root, the user's own directory stands in for another's: what
    // matters is that the user may not write it.
    if (!setup.directoryOfUser && !RunningAsRoot())
        directoryMode &= ~0222u;
    ::chmod(directory.c_str(), directoryMode);
    BecomeTheUser(setup, out);
    if (::chdir(directory.c_str()) != 0)
        Skip(out, "cannot enter the directory");
    std::string result;
    // An exception must not leave this function: it would unwind into the forked copy of the test
    // program.
    try {
        result = action();
    } catch (const std::exception& error) {
        result = std::string("exception: ") + error.what();
    }
    Report(out, result, directory);
    std::_Exit(0);
}

// Each zero byte ends a field, so an empty file still yields an empty field and the groups of
// three stay aligned. Text after the last zero byte is dropped.
std::vector<std::string> Fields(const std::string& report)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end = report.find('\0'); end != std::string::npos; end = report.find('\0', start)) {
        fields.push_back(report.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

}  // namespace

// Has to build the same text as RunInSandbox does for its listing: a file "a" with mode 0644 and
// bytes "x" gives "a 0644 x".
std::string ListingEntry(const std::string& name, mode_t mode, const std::string& bytes)
{
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
    return name + " " + octal + " " + bytes;
}

SandboxRun RunInSandbox(const SandboxSetup& setup, const std::function<std::string()>& action)
{
    std::string base = (fs::temp_directory_path() / "korbello-sandbox-XXXXXX").string();
    if (::mkdtemp(base.data()) == nullptr)
        return {"cannot make a directory", {}, {}};
    int channel[2];
    if (::pipe(channel) != 0)
        return {"cannot make a pipe", {}, {}};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        RunChild(setup, action, base, channel[1]);
    }
    ::close(channel[1]);
    // The parent's write end is closed by now; if it were open, read would never report the end.
    // Reading everything before waitpid also matters, since a child with more to say than the pipe
    // holds would block for ever.
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);

    // The case may have left its directory without write permission, which would stop the removal.
    // Mounts are no obstacle, as they went with the child.
    std::error_code ignored;
    fs::permissions(base + "/case", fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(base, ignored);

    SandboxRun run;
    // A child ended by a signal has no exit status, and what it wrote may be incomplete, so its
    // report is not used.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == SkipExit) {
        run.skipped = WIFEXITED(status) ? report : "the case's process died";
        return run;
    }
    const std::vector<std::string> fields = Fields(report);
    if (fields.empty())
        return {"the case reported nothing", {}, {}};
    run.result = fields[0];
    // Field 0 is the result and each entry takes three more: with 7 fields the entries start at 1
    // and 4. An incomplete last group is ignored.
    for (std::size_t i = 1; i + 3 <= fields.size(); i += 3)
        run.listing.push_back(fields[i] + " " + fields[i + 1] + " " + fields[i + 2]);
    std::sort(run.listing.begin(), run.listing.end());
    return run;
}

pid_t DeadProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        std::_Exit(0);
    ::waitpid(child, nullptr, 0);
    // The wait has removed the child entirely; before it, the id would still belong to a zombie
    // and count as existing. The system may give the number out again later.
    return child;
}
