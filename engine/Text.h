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
