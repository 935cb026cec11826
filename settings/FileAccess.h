#pragma once
// Whole-file access for the settings file and the debug log: read it in one
// go, replace it in one step.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

// Reads the whole regular file at path into *contents. Returns 0, or the
// errno of the failing step (ENOENT for a missing file) with *reason telling
// what failed.
int ReadWholeFile(const std::string& path, std::string* contents, std::string* reason);

// Creates an empty file at path unless something is there already; a failure
// only means that the file stays missing.
void CreateEmptyFile(const std::string& path);

// How WriteWholeFile ended.
enum class WriteResult {
    Replaced,        // a new file took the old one's place
    WrittenInPlace,  // no temporary file could be made beside it: the file itself was rewritten
    Unchanged,       // the file already held exactly these bytes and was left alone
    Failed,          // nothing was changed on purpose; see the reason
};

// Writes contents to the file at path, or to the file a symbolic link at
// path leads to. A temporary file beside it is written, flushed to the disk
// and renamed over it, so the file is either the old one or the new one,
// never a mix; the file keeps its permissions, owner and group, a new one
// gets 0644 less the umask. An existing file that cannot be opened for
// writing, or whose mode has no write bit (also for root), is left alone,
// and so is one that already holds contents. When no temporary copy can
// take the file's place (the directory refuses the copy or the rename, or
// the copy cannot get the file's owner and group), a file that is writable
// itself is rewritten in place (WrittenInPlace, *reason saying why).
// Failed sets *reason too.
WriteResult WriteWholeFile(const std::string& path, std::string_view contents, std::string* reason);

// Removes the temporary files that WriteWholeFile left beside the file at
// path in runs killed while writing: only files of its own name pattern,
// owned by this user, whose process no longer exists. Returns how many.
int RemoveLeftoverTemporaries(const std::string& path);

// What the file at a path is at one moment: a write to it, by this program
// or another, or an editor's replacement, gives another stamp (all but a
// rewrite in place to the same size within one tick of the file system's
// clock, a few milliseconds).
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0;  // nanoseconds
    int64_t changed = 0;   // nanoseconds, the inode's change time
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path, or of the file a symbolic link there leads to.
FileStamp StampOf(const std::string& path);

// The settings file's way to the disk: the functions above. A test puts a
// subclass in its place that counts the reads and writes, or fails them.
class FileAccess {
public:
    virtual ~FileAccess() = default;
    virtual int Read(const std::string& path, std::string* contents, std::string* reason);
    virtual void CreateEmpty(const std::string& path);
    virtual WriteResult Write(const std::string& path, std::string_view contents, std::string* reason);
    virtual FileStamp Stamp(const std::string& path);

    // The disk itself.
    static FileAccess& Disk();
};
