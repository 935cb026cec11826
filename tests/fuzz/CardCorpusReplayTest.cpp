// Checks the card file fuzz target's properties on the real card files and
// on fixed mutations of them in the ordinary build, so that the target
// keeps compiling and its properties keep holding between fuzzing runs.

#include "CardFuzzCheck.h"
#include "FuzzInputs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The pieces the format and its numbers care about.
const std::string Tokens[] = {
    "{", "}", "[", "]", ".", "'", "\"", "#", "<", "\\", "\n", " ", ";", "=", ",", "0", "00", "0x1", "-",
    "2147483648", "99999999999999999999", " control 5 ", " control.1 ", " value ", " value.1 ", " comment ",
    " count 0 ", " count 129 ", " type ENUMERATED ", " type BYTES ", " range '0 - 0' ", " item.0 a ",
    " access read ", std::string(1, '\0'), "\xC3",
};

TEST(CardFuzzCorpus, RealCardsAndTheirMutationsKeepEveryProperty)
{
    const std::vector<std::string> seeds = FileContents(KORBELLO_CARDS_DIR, ".state");
    ASSERT_GE(seeds.size(), 9u) << "card files missing: " << KORBELLO_CARDS_DIR;
    std::mt19937 random(2027);
    for (const std::string& seed : seeds) {
        EXPECT_EQ(BrokenCardProperty(seed), "") << "a real card file";
        for (int i = 0; i < 150; ++i) {
            const std::string input = Mutated(seed, Tokens, {6, 16}, random);
            EXPECT_EQ(BrokenCardProperty(input), "") << "mutation " << i << " of a real card file";
        }
    }
}

}  // namespace
