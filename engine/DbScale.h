#pragma once
// A volume's values in dB, where the card describes its scale.

#include <cstdint>
#include <string>
#include <vector>

class DbScale {
public:
    DbScale() = default;  // no scale: every text is empty
    DbScale(std::vector<uint32_t> tlv, int32_t min, int32_t max);

    // The scale of a card's volume control of range min..max, as the
    // driver gives it; none where the control has none or the call fails.
    static DbScale Read(int32_t card, int32_t numid, int32_t min, int32_t max);

    bool Known() const { return !tlv_.empty(); }
    // "-12.50 dB", "3.00 dB", "-inf dB" at a muting step, as alsamixer
    // writes them; empty without a scale or for words alsa-lib cannot read.
    std::string TextOf(int32_t value) const;
    // The short form a value label has room for: "-12.5", "3.0", "-inf" at
    // a muting step; empty where TextOf is.
    std::string LabelOf(int32_t value) const;

private:
    std::vector<uint32_t> tlv_;
    int32_t min_ = 0;
    int32_t max_ = 0;
};
