#include "FuzzScratch.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

void RemoveScratch();

fs::path MakeScratchDirectory()
{
    // $TMPDIR first: libFuzzer ends without running exit handlers, so its
    // runner points TMPDIR at a directory it removes itself.
    const char* tmpdir = std::getenv("TMPDIR");
    const fs::path base = (tmpdir && *tmpdir) || !fs::is_directory("/dev/shm") ? fs::temp_directory_path()
                                                                                : fs::path("/dev/shm");
    std::string pattern = (base / "korbello-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("fuzz: cannot create a scratch directory");
        std::abort();
    }
    return pattern;
}

void RemoveScratch()
{
    std::error_code ignored;
    fs::remove_all(FuzzScratchDirectory(), ignored);
}

}  // namespace

// A memory file system keeps the files fast. The removal is registered
// after the path exists, so it runs before the path is destroyed.
const fs::path& FuzzScratchDirectory()
{
    static const fs::path directory = MakeScratchDirectory();
    static const bool removedAtExit = std::atexit(RemoveScratch) == 0;
    (void)removedAtExit;
    return directory;
}
