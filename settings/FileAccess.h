#pragma once
// Whole-file access for the settings file: read it in one go, replace it in
// one step.

#include <string>
#include <string_view>

// Reads the whole regular file at path into *contents. Returns 0, or the
// errno of the failing step (ENOENT for a missing file) with *reason telling
// what failed.
int ReadWholeFile(const std::string& path, std::string* contents, std::string* reason);

// Creates an empty file at path unless something is there already; a failure
// only means that the file stays missing.
void CreateEmptyFile(const std::string& path);

// Replaces the file at path, or the file a symbolic link at path leads to,
// by contents: a temporary file beside it is written, flushed to the disk and
// renamed over it, so the file is either the old one or the new one, never a
// mix. The file keeps its permissions; a new one gets 0644 less the umask.
// Returns false with *reason set when the file could not be replaced.
bool ReplaceFile(const std::string& path, std::string_view contents, std::string* reason);
