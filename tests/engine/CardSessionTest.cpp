/*
 * Checks the captions CardCaptions makes for a list of cards, given in the order of the cards. A
 * table supplies most cases, each with its cards and expected captions, and a separate test passes
 * a pattern of its own.
 */
#include "engine/CardSession.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct CaptionCase {
    const char* what;
    std::vector<ListedCard> cards;
    std::vector<std::string> captions;
};

// GoogleTest finds this overload by its name and argument type and prints the cards with it when a
// case fails.
void PrintTo(const CaptionCase& c, std::ostream* os)
{
    *os << c.what << ":";
    for (const ListedCard& card : c.cards)
        *os << " {card " << card.card << ", id \"" << card.id << "\", name \"" << card.name << "\"}";
}

class Captions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(Captions, NameEachCardSoThatNoTwoReadTheSame)
{
    EXPECT_EQ(CardCaptions(GetParam().cards), GetParam().captions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Captions,
    ::testing::Values(
        CaptionCase{"names of their own", {{0, "PCH", "HDA Intel PCH"}, {1, "USB", "Scarlett 2i2 USB"}},
                    {"HDA Intel PCH", "Scarlett 2i2 USB"}},
        CaptionCase{"a name twice: both get number and id, the third card not",
                    {{0, "HDMI", "HDA Intel"}, {1, "PCH", "HDA Intel"}, {2, "USB", "USB Audio"}},
                    {"HDA Intel (card 0, HDMI)", "HDA Intel (card 1, PCH)", "USB Audio"}},
        CaptionCase{"a card without a name goes by its id", {{0, "Loopback", ""}, {3, "NVidia", "HDA NVidia"}},
                    {"Loopback", "HDA NVidia"}},
        CaptionCase{"no card, no caption", {}, {}}),
    [](const auto& info) { return CaseName(info.param.what); });

// The window's language gives the pattern; a name is put in as it is, "%2"
// and all.
TEST(Captions, TakeTheLanguagesPatternAndKeepANameAsItIs)
{
    // The names must be equal, since a name that occurs once is shown without the pattern. Filling
    // the placeholders one after another over the whole text would also replace the "%2" inside
    // the name and give "HDA 0 Intel".
    const std::vector<ListedCard> cards{{0, "HDMI", "HDA %2 Intel"}, {1, "PCH", "HDA %2 Intel"}};
    EXPECT_EQ(CardCaptions(cards, "%1 (Karte %2, %3)"),
              (std::vector<std::string>{"HDA %2 Intel (Karte 0, HDMI)", "HDA %2 Intel (Karte 1, PCH)"}));
}

}  // namespace
