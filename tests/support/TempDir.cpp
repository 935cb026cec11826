/*
 * Keeps a test's files in a directory made for that test. TempDir creates it in its constructor
 * and removes it in its destructor, and an empty path is how a failed creation reaches the
 * fixture, whose SetUp then fails the test. The TempDirTest helpers resolve plain names through
 * the same directory, and InTempDir also makes it the working directory until TearDown.
 */
#include "TempDir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view stem)
{
    std::string pattern = (fs::temp_directory_path() / ("korbello-" + std::string(stem) + "-XXXXXX")).string();
    // mkdtemp writes the generated name over the trailing X characters in place, so it needs the
    // writable buffer, and pattern holds the real path only after success.
    if (::mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

TempDir::~TempDir()
{
    if (path_.empty())
        return;
    // A test may have taken the owner's rights away to provoke a failure.
    std::error_code ignored;
    // Deleting entries needs write and search rights on the directory, so they are restored before
    // remove_all.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempDir::PathOf(std::string_view name) const
{
    return (fs::path(path_) / name).string();
}

void TempDirTest::SetUp()
{
    ASSERT_FALSE(dir_.Path().empty()) << "no temporary directory";
}

std::string TempDirTest::PathOf(std::string_view name) const
{
    return dir_.PathOf(name);
}

void TempDirTest::WriteBytes(std::string_view bytes, std::string_view name) const
{
    std::ofstream file(PathOf(name), std::ios::binary);
    file << bytes;
    ASSERT_TRUE(file.flush()) << "cannot write " << PathOf(name);
}

std::string TempDirTest::ReadBytes(std::string_view name) const
{
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool TempDirTest::Exists(std::string_view name) const
{
    return fs::exists(PathOf(name));
}

std::vector<std::string> TempDirTest::Listing() const
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void InTempDir::SetUp()
{
    TempDirTest::SetUp();
    previous_ = fs::current_path().string();
    fs::current_path(dir_.Path());
}

void InTempDir::TearDown()
{
    // The old working directory is restored before dir_ is destroyed, so the directory is no
    // longer current when it is removed.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}
