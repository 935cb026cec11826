// Checks the fuzz target's properties on the seed corpus and on fixed
// mutations of it in the ordinary build, so that the target keeps compiling
// and its properties keep holding between fuzzing runs.

#include "IniFuzzCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Seeds()
{
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(KORBELLO_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        seeds.push_back(bytes.str());
    }
    return seeds;
}

// Small edits with the bytes the file form cares about.
std::string Mutated(std::string input, std::mt19937& random)
{
    static const std::string tokens[] = {"\r", "\n", "\r\n", "[", "]", "=", ";", "#", std::string(1, '\0'),
                                         "$", "-", " ", "\xEF\xBB\xBF", "\xC3", "\x80", "True", "[FORM1]"};
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = input.empty() ? 0 : random() % input.size();
        const std::string& token = tokens[random() % std::size(tokens)];
        if (random() % 3 == 0 && !input.empty())
            input.erase(at, 1 + random() % 4);
        else
            input.insert(at, token);
    }
    return input;
}

TEST(IniFuzzCorpus, SeedsAndTheirMutationsKeepEveryProperty)
{
    const std::vector<std::string> seeds = Seeds();
    ASSERT_GE(seeds.size(), 3u) << "seed corpus missing: " << KORBELLO_FUZZ_CORPUS;
    std::mt19937 random(4711);
    for (const std::string& seed : seeds) {
        EXPECT_EQ(BrokenIniProperty(seed), "") << "seed:\n" << seed;
        for (int i = 0; i < 200; ++i) {
            const std::string input = Mutated(seed, random);
            EXPECT_EQ(BrokenIniProperty(input), "") << "input:\n" << input;
        }
    }
}

}  // namespace
