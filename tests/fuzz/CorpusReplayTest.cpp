// Checks the fuzz target's properties on the seed corpus and on fixed
// mutations of it in the ordinary build, so that the target keeps compiling
// and its properties keep holding between fuzzing runs.

#include "FuzzInputs.h"
#include "IniFuzzCheck.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The bytes the file form cares about.
const std::string Tokens[] = {"\r", "\n", "\r\n", "[", "]", "=", ";", "#", std::string(1, '\0'),
                              "$", "-", " ", "\xEF\xBB\xBF", "\xC3", "\x80", "True", "[FORM1]"};

TEST(IniFuzzCorpus, SeedsAndTheirMutationsKeepEveryProperty)
{
    const std::vector<std::string> seeds = FileContents(KORBELLO_FUZZ_CORPUS);
    ASSERT_GE(seeds.size(), 3u) << "seed corpus missing: " << KORBELLO_FUZZ_CORPUS;
    std::mt19937 random(4711);
    for (const std::string& seed : seeds) {
        EXPECT_EQ(BrokenIniProperty(seed), "") << "seed:\n" << seed;
        for (int i = 0; i < 200; ++i) {
            const std::string input = Mutated(seed, Tokens, {8, 4}, random);
            EXPECT_EQ(BrokenIniProperty(input), "") << "input:\n" << input;
        }
    }
}

}  // namespace
