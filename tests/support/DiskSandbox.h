#pragma once
// File-system cases the way a user meets them: a directory or a file the
// user may not write, a full disk. Each case runs in a child process as a
// user that is not root (root ignores permission bits), in a fresh
// directory, and reports what is on disk afterwards.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct SandboxFile {
    std::string name;
    std::string bytes;
    mode_t mode = 0644;
    bool ownedByUser = true;  // false: another user's (only possible when the tests run as root)
    bool ownMount = false;    // mounted on itself, as a container mounts a single file
};

struct SandboxSetup {
    // The directory belongs to the user, or to another user; the user may
    // write another user's directory only when the tests run as root and
    // its mode lets everyone (1777) or, with sharedGroup, the group (2775).
    bool directoryOfUser = true;
    mode_t directoryMode = 0755;
    // Another user's directory and files belong to the user's group.
    bool sharedGroup = false;
    // The action runs as root (as root of a user namespace when the tests
    // do not run as root), which passes every permission bit.
    bool asRoot = false;
    // The directory is a file system of its own, filled up after the files
    // were made.
    bool fullDisk = false;
    std::vector<SandboxFile> files;
};

struct SandboxRun {
    std::string skipped;  // why the case could not run here, or empty
    std::string result;   // what the action returned
    // Each entry of the directory afterwards, sorted: "name mode bytes",
    // the mode in octal.
    std::vector<std::string> listing;
};

// Sets the directory up, makes it the current directory and runs action
// there as the user; a thrown exception becomes the result "exception: ".
SandboxRun RunInSandbox(const SandboxSetup& setup, const std::function<std::string()>& action);

// One entry of SandboxRun::listing.
std::string ListingEntry(const std::string& name, mode_t mode, const std::string& bytes);

// The process id of a process that has ended.
pid_t DeadProcessId();
