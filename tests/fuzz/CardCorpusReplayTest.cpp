// Checks the card file fuzz target's properties on the real card files and
// on fixed mutations of them in the ordinary build, so that the target
// keeps compiling and its properties keep holding between fuzzing runs.

#include "CardFuzzCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> RealCardFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(KORBELLO_CARDS_DIR)) {
        if (entry.path().extension() != ".state")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files.push_back(bytes.str());
    }
    return files;
}

// Small edits with the pieces the format and its numbers care about.
std::string Mutated(std::string input, std::mt19937& random)
{
    static const std::string tokens[] = {
        "{", "}", "[", "]", ".", "'", "\"", "#", "<", "\\", "\n", " ", ";", "=", ",", "0", "00", "0x1", "-",
        "2147483648", "99999999999999999999", " control 5 ", " control.1 ", " value ", " value.1 ", " comment ",
        " count 0 ", " count 129 ", " type ENUMERATED ", " type BYTES ", " range '0 - 0' ", " item.0 a ",
        " access read ", std::string(1, '\0'), "\xC3",
    };
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = input.empty() ? 0 : random() % input.size();
        const std::string& token = tokens[random() % std::size(tokens)];
        if (random() % 3 == 0 && !input.empty())
            input.erase(at, 1 + random() % 16);
        else
            input.insert(at, token);
    }
    return input;
}

TEST(CardFuzzCorpus, RealCardsAndTheirMutationsKeepEveryProperty)
{
    const std::vector<std::string> seeds = RealCardFiles();
    ASSERT_GE(seeds.size(), 9u) << "card files missing: " << KORBELLO_CARDS_DIR;
    std::mt19937 random(2027);
    for (const std::string& seed : seeds) {
        EXPECT_EQ(BrokenCardProperty(seed), "") << "a real card file";
        for (int i = 0; i < 150; ++i) {
            const std::string input = Mutated(seed, random);
            EXPECT_EQ(BrokenCardProperty(input), "") << "mutation " << i << " of a real card file";
        }
    }
}

}  // namespace
