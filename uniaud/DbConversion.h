#pragma once
// dB values of a volume from the card's scale (ALSA TLV words), computed by
// alsa-lib itself, as amixer and alsamixer compute them.

#include <cstdint>
#include <span>

namespace uniaud {

// alsa-lib's gain of a muted step, in hundredths of a dB.
inline constexpr int32_t DbGainMute = -9999999;

// The gain of `value` on a control of range min..max, in hundredths of a
// dB (DbGainMute at a muting step), or a negative code for words that hold
// no dB scale alsa-lib knows (-EINVAL).
int32_t ConvertToDb(std::span<const uint32_t> tlv, int32_t min, int32_t max, int32_t value, int32_t& centiDb);

}  // namespace uniaud
