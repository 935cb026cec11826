/*
 * Gives each test a new directory, helpers that read and write whole files in it byte for byte,
 * and a cleanup that deletes it. SetUp has to run first, since the helpers build their paths on
 * the directory it stores.
 */
#include "TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void TempDirTest::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "korbello-settings-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards pattern holds the real path.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
}

void TempDirTest::TearDown()
{
    std::error_code ignored;
    // A test may have taken the owner's rights away, and without them the directory could not be
    // emptied.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
}

std::string TempDirTest::PathOf(std::string_view name) const
{
    return (fs::path(dir_) / name).string();
}

void TempDirTest::WriteBytes(std::string_view bytes, std::string_view name) const
{
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
}

std::string TempDirTest::ReadBytes(std::string_view name) const
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(PathOf(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> TempDirTest::Listing() const
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
