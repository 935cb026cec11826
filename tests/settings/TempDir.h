#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// Every test gets a directory of its own under $TMPDIR, removed afterwards,
// so that no test sees another's "Korbello.ini".
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings file, or another file, in the test's directory.
    std::string PathOf(std::string_view name = "Korbello.ini") const;
    void WriteBytes(std::string_view bytes, std::string_view name = "Korbello.ini") const;
    std::string ReadBytes(std::string_view name = "Korbello.ini") const;
    // The names in the test's directory, sorted.
    std::vector<std::string> Listing() const;

    std::string dir_;
};
