#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Texts of the program (names, log lines, settings values) hold at most
// this many characters; longer ones are cut.
inline constexpr std::size_t MaxTextLength = 255;

// The first MaxTextLength bytes of text, never splitting a UTF-8 sequence.
std::string CutText(std::string_view text);

// The 32-bit two's complement of code as eight upper-case hex digits.
std::string HexCode(int32_t code);

// text with A to Z lowered and every other byte as it is: the driver's
// names, settings names and command-line switches are matched in ASCII.
std::string AsciiLower(std::string_view text);

// text without the leading and trailing characters that isBlank accepts.
std::string_view Trim(std::string_view text, bool (*isBlank)(char));

// A version given as major * 100 + minor, as "major.minor".
std::string VersionText(int32_t version);
