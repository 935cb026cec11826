/*
 * Keeps the scale words read from the driver with the control's range, and converts a raw value to
 * hundredths of a dB each time a text is asked for.
 */
#include "engine/DbScale.h"

#include "uniaud/DbConversion.h"
#include "uniaud/uniaud.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The kernel's largest dB scale (a range of a few dozen parts) fits well.
constexpr uint32_t MaxScaleWords = 256;

}  // namespace

DbScale::DbScale(std::vector<uint32_t> tlv, int32_t min, int32_t max) : tlv_(std::move(tlv)), min_(min), max_(max) {}

DbScale DbScale::Read(int32_t card, int32_t numid, int32_t min, int32_t max)
{
    std::vector<uint32_t> tlv(MaxScaleWords);
    const int32_t used = uniaud_mixer_get_tlv(card, numid, tlv.data(), MaxScaleWords);
    // A negative error code ends here too, as does an answer too short for the type and length
    // words that open a scale.
    if (used < 2)
        return {};
    tlv.resize(static_cast<std::size_t>(used));
    return {std::move(tlv), min, max};
}

std::string DbScale::LabelOf(int32_t value) const
{
    int32_t centiDb = 0;
    if (!Known() || uniaud::ConvertToDb(tlv_, min_, max_, value, centiDb) < 0)
        return {};
    if (centiDb <= uniaud::DbGainMute)
        return "-inf";
    // Rounded to a tenth, half away from 0, as the long form is cut.
    const int32_t tenths = (std::abs(centiDb) + 5) / 10;
    char text[16];
    std::snprintf(text, sizeof text, "%s%d.%d", centiDb < 0 && tenths > 0 ? "-" : "", tenths / 10, tenths % 10);
    return text;
}

std::string DbScale::TextOf(int32_t value) const
{
    int32_t centiDb = 0;
    if (!Known() || uniaud::ConvertToDb(tlv_, min_, max_, value, centiDb) < 0)
        return {};
    if (centiDb <= uniaud::DbGainMute)
        return "-inf dB";
    // The sign is written apart because -50 / 100 is 0 and would lose it: -50 gives "-0.50 dB".
    char text[32];
    std::snprintf(text, sizeof text, "%s%d.%02d dB", centiDb < 0 ? "-" : "",
                  std::abs(centiDb) / 100, std::abs(centiDb) % 100);
    return text;
}
