/*
 * Builds an in-process card by adding a volume and, if wanted, a switch for each channel in turn.
 */
#include "FakeCards.h"

#include <string>

std::unique_ptr<uniaud::FakeBackend> StereoFakeCard(int channels, int switchValues)
{
    auto fake = std::make_unique<uniaud::FakeBackend>();
    for (int i = 1; i <= channels; ++i) {
        const std::string stem = "Channel " + std::to_string(i) + " Playback";
        fake->Add({.name = stem + " Volume", .count = 2, .max = 100, .values = {50, 50}});
        // A switchValues of 2 gives a switch with the values {1, 1}; 0 or less adds none.
        if (switchValues > 0)
            fake->Add({.name = stem + " Switch", .type = uniaud::ElemTypeBoolean, .count = switchValues, .max = 1,
                       .values = std::vector<int32_t>(static_cast<std::size_t>(switchValues), 1)});
    }
    return fake;
}
