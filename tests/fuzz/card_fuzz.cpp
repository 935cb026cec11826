// Fuzz target for the virtual card's card file reader: any bytes are read
// without harm; a file is either refused with a message that names it, or
// gives controls that every program can list, read and write back.

#include "CardFuzzCheck.h"
#include "FuzzScratch.h"

#include "vcard/CardFile.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Filled by KeepMessage while a card loads and searched by BrokenCardProperty, which empties it
// before each load.
std::vector<std::string> messages;

// alsa-lib's error output, kept instead of printed.
void KeepMessage(const char*, int, const char*, int, const char* format, ...)
{
    // Longer messages are cut to 1023 characters; the check looks only at how a message begins.
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    messages.emplace_back(text);
}

std::string UnusableControl(const vcard::VirtualControl& c)
{
    if (c.numid < 1 || c.numid > INT32_MAX)
        return "a numid outside 1..2^31 - 1";
    if (c.name.size() > 43)
        return "a name longer than 43 bytes";
    if (c.count > vcard::MaxCount(c.type) || (c.count == 0 && c.type != SND_CTL_ELEM_TYPE_BYTES))
        return "a count the value record cannot hold";
    if (c.initial.size() != vcard::ValueCount(c))
        return "not as many values as the count";
    if (c.min > vcard::MaxValue(c))
        return "a range upside down";
    if (c.type == SND_CTL_ELEM_TYPE_ENUMERATED && c.items.empty())
        return "an enumerated control without items";
    // A value outside its range is served as stored, as real drivers store
    // them; an item or a byte that does not exist is not.
    const auto impossible = [&](int64_t v) {
        if (c.type == SND_CTL_ELEM_TYPE_ENUMERATED)
            return v < 0 || v >= static_cast<int64_t>(c.items.size());
        if (c.type == SND_CTL_ELEM_TYPE_BYTES)
            return v < 0 || v > 255;
        return false;
    };
    if (std::any_of(c.initial.begin(), c.initial.end(), impossible))
        return "a value that names no item or byte";
    return {};
}

std::string UnusableCard(const vcard::CardFileCard& card)
{
    std::set<unsigned> numids;
    std::set<std::tuple<int, std::string, unsigned, unsigned, unsigned>> identities;
    for (const vcard::VirtualControl& c : card.controls) {
        if (const std::string fault = UnusableControl(c); !fault.empty())
            return "control " + std::to_string(c.numid) + ": " + fault;
        if (!numids.insert(c.numid).second)
            return "numid " + std::to_string(c.numid) + " twice";
        // Controls may share a name as long as interface, index, device or subdevice differs; all
        // five together must be unique.
        if (!identities.insert({c.iface, c.name, c.index, c.device, c.subdevice}).second)
            return "control " + c.name + " twice";
    }
    return {};
}

}  // namespace

std::string BrokenCardProperty(std::string_view input)
{
    // The static makes the handler go in once, at the first input, and stay for the whole process.
    static const bool quiet = snd_lib_error_set_handler(KeepMessage) == 0;
    (void)quiet;
    const std::string path = (FuzzScratchDirectory() / "card.state").string();
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the loader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input;

    messages.clear();
    vcard::CardFileCard card;
    const int err = vcard::LoadCardFile(path, "", card);
    // Zero means accepted and a negative code refused; a positive one fits neither.
    if (err > 0)
        return "a positive answer " + std::to_string(err);
    if (err < 0) {
        const bool named = std::any_of(messages.begin(), messages.end(), [&](const std::string& m) {
            // rfind with position 0 tests the beginning only, so the message has to start with the
            // prefix and this path.
            return m.rfind("korbello: card file " + path, 0) == 0;
        });
        return named ? std::string() : "refused without a message naming the file";
    }
    return UnusableCard(card);
}

// The abort is what makes libFuzzer count the input as a failure and keep it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string broken = BrokenCardProperty(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "card_fuzz: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
