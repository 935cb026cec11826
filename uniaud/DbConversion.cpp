#include "uniaud/DbConversion.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace uniaud {

// alsa-lib's parser takes the words as its own (non-const) buffer, checks
// every length against the size it is given and finds the dB scale inside
// a container; only then is the conversion run on what it found.
int32_t ConvertToDb(std::span<const uint32_t> tlv, int32_t min, int32_t max, int32_t value, int32_t& centiDb)
{
    if (tlv.size() < 2 || tlv.size() > INT_MAX / sizeof(unsigned))
        return -EINVAL;
    std::vector<unsigned> words(tlv.begin(), tlv.end());
    unsigned* scale = nullptr;
    if (snd_tlv_parse_dB_info(words.data(), static_cast<unsigned>(words.size() * sizeof(unsigned)), &scale) <= 0 ||
        !scale)
        return -EINVAL;
    long gain = 0;
    if (int err = snd_tlv_convert_to_dB(scale, min, max, value, &gain); err < 0)
        return err;
    centiDb = static_cast<int32_t>(gain);
    return 0;
}

}  // namespace uniaud
