#pragma once
// Whole-file access for the settings file and the debug log: read it in one
// go, replace it in one step.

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
