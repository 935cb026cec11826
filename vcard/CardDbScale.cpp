#include "vcard/CardDbScale.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vcard {
namespace {

constexpr long long MuteGain = SND_CTL_TLV_DB_GAIN_MUTE;
// A container of a few dozen ranges is the largest the kernel hands out.
constexpr std::size_t MaxTlvWords = 256;

std::optional<std::string> Text(snd_config_t* comment, const char* key)
{
    snd_config_t* node = nullptr;
    char* ascii = nullptr;
    if (!comment || snd_config_search(comment, key, &node) < 0 || snd_config_get_ascii(node, &ascii) < 0)
        return std::nullopt;
    const std::unique_ptr<char, decltype(&std::free)> owned(ascii, &std::free);
    return std::string(owned.get());
}

std::optional<long long> Number(snd_config_t* comment, const char* key)
{
    const std::optional<std::string> text = Text(comment, key);
    long long number = 0;
    if (!text || text->empty())
        return std::nullopt;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return number;
}

// Eight hex digits per word, the words one after the other; the length
// word must say exactly what follows.
std::vector<unsigned> HexWords(std::string_view hex)
{
    std::vector<unsigned> words;
    if (hex.size() % 8 != 0 || hex.size() / 8 < 2 || hex.size() / 8 > MaxTlvWords)
        return {};
    for (std::size_t at = 0; at < hex.size(); at += 8) {
        unsigned word = 0;
        const auto [end, error] = std::from_chars(hex.data() + at, hex.data() + at + 8, word, 16);
        if (error != std::errc() || end != hex.data() + at + 8)
            return {};
        words.push_back(word);
    }
    if (words[1] != (words.size() - 2) * 4)
        return {};
    return words;
}

// Whether alsa-lib finds a dB scale in the words (it also checks every
// inner length).
bool HoldsDbScale(std::vector<unsigned>& words)
{
    unsigned* scale = nullptr;
    return snd_tlv_parse_dB_info(words.data(), static_cast<unsigned>(words.size() * 4), &scale) > 0;
}

// Computed in floating point: a file's range and gains may be anything.
unsigned Word(double gain)
{
    return static_cast<unsigned>(static_cast<int>(std::clamp<double>(gain, INT_MIN + 1.0, INT_MAX)));
}

// The gain of the step just above the mute: a muting min-max scale is a
// line from that gain at the minimum to dbmax at the maximum. The value the
// file gives with its gain (dbvalue.0) places that line where it lies
// inside the range; without one, half a dB a step, as many HD-audio
// amplifiers have.
double LowestGain(snd_config_t* comment, const VirtualControl& c, double dbmax)
{
    const std::optional<long long> dbvalue = Number(comment, "dbvalue.0");
    const auto min = static_cast<double>(c.min);
    const auto max = static_cast<double>(c.max);
    if (!c.initial.empty() && dbvalue && *dbvalue > MuteGain) {
        const auto value = static_cast<double>(c.initial.front());
        const auto gain = static_cast<double>(*dbvalue);
        if (value > min && value < max)
            return gain - (value - min) * (dbmax - gain) / (max - value);
    }
    return dbmax - 50 * (max - min);
}

}  // namespace

std::vector<unsigned> DbScaleOf(snd_config_t* comment, const VirtualControl& c)
{
    if (c.type != SND_CTL_ELEM_TYPE_INTEGER || c.max <= c.min)
        return {};
    if (const std::optional<std::string> hex = Text(comment, "tlv")) {
        std::vector<unsigned> words = HexWords(*hex);
        if (!words.empty() && HoldsDbScale(words))
            return words;
    }
    const std::optional<long long> dbmin = Number(comment, "dbmin");
    const std::optional<long long> dbmax = Number(comment, "dbmax");
    if (!dbmin || !dbmax || *dbmax < *dbmin)
        return {};  // DbScaleFault has refused the file where dbmin is above dbmax
    if (*dbmin <= MuteGain)
        return {SND_CTL_TLVT_DB_MINMAX_MUTE, 8, Word(LowestGain(comment, c, static_cast<double>(*dbmax))),
                Word(static_cast<double>(*dbmax))};
    return {SND_CTL_TLVT_DB_MINMAX, 8, Word(static_cast<double>(*dbmin)), Word(static_cast<double>(*dbmax))};
}

std::string DbScaleFault(snd_config_t* comment)
{
    const std::optional<long long> dbmin = Number(comment, "dbmin");
    const std::optional<long long> dbmax = Number(comment, "dbmax");
    if (!dbmin || !dbmax || *dbmin <= *dbmax)
        return {};
    return "dbmin " + std::to_string(*dbmin) + " above dbmax " + std::to_string(*dbmax);
}

}  // namespace vcard
