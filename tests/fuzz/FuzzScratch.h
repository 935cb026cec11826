#pragma once

#include <filesystem>

// A directory of the fuzzing process's own for the files its inputs pass
// through (the readers take paths), removed at exit.
const std::filesystem::path& FuzzScratchDirectory();
