#pragma once
// Directories of a test's own under $TMPDIR, removed with all they hold
// afterwards, so that no test sees another's "Korbello.ini".

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

class TempDir {
public:
    // Creates "<$TMPDIR>/korbello-<stem>-XXXXXX"; Path() is empty when it
    // could not be created.
    explicit TempDir(std::string_view stem);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string PathOf(std::string_view name) const;

private:
    std::string path_;
};

// A test with a directory of its own, and its files by name.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;

    std::string PathOf(std::string_view name = "Korbello.ini") const;
    void WriteBytes(std::string_view bytes, std::string_view name = "Korbello.ini") const;
    // "<missing>" when there is no such file, so that it never passes for an empty one.
    std::string ReadBytes(std::string_view name = "Korbello.ini") const;
    bool Exists(std::string_view name) const;
    // The names in the directory, sorted.
    std::vector<std::string> Listing() const;

    TempDir dir_{"test"};
};

// The same with the directory current, where the program's windows keep
// their files.
class InTempDir : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::string previous_;
};
