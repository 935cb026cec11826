/*
 * Small text helpers that work on bytes, without locale; Trim alone returns a view into the
 * caller's text, which must outlive it.
 */
#include "base/Text.h"

#include <cstdio>

std::string CutText(std::string_view text)
{
    if (text.size() <= MaxTextLength)
        return std::string(text);
    // text[end] is in range, as the text is longer than the limit. A two-byte character at 254 and
    // 255 moves end to 254 and is dropped whole.
    std::size_t end = MaxTextLength;
    // Step back over UTF-8 continuation bytes so no character is split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

std::string HexCode(int32_t code)
{
    // Eight digits and the terminating null: -19 gives FFFFFFED.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<uint32_t>(code));
    return digits;
}

std::string AsciiLower(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

std::string_view Trim(std::string_view text, bool (*isBlank)(char))
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string VersionText(int32_t version)
{
    return std::to_string(version / 100) + "." + std::to_string(version % 100);
}
