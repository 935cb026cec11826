#pragma once
// The text of a card file, read and checked before alsa-lib's configuration
// parser sees it. Every ALSA program that opens the card runs that parser:
// it recurses once per level of nesting (a file of 100,000 braces overflows
// the stack), follows `<file>` includes, and reads whatever it is given, a
// FIFO or /dev/zero included.

#include <cstddef>
#include <string>
#include <string_view>

namespace vcard {

// Far beyond any real card: the largest shared card files are 125 kB.
inline constexpr std::size_t MaxCardFileBytes = 16 * 1024 * 1024;

// alsactl's deepest path is state.<id>.control.<numid>.comment.item.<n>.
inline constexpr int MaxCardFileNesting = 16;

// The parser looks up each new key among its block's keys one by one, so
// a block of n keys costs n * n / 2 comparisons: 32,768 keys take 4 s,
// 65,536 take 15. The largest shared card file has 15,409 words.
inline constexpr int MaxCardFileWords = 32768;

// Reads the whole file: a regular file of at most MaxCardFileBytes, opened
// without blocking. 0, or a negative code with `fault` saying why.
int ReadCardFileText(const std::string& path, std::string& text, std::string& fault);

// Why the text must not reach the parser (nesting deeper than
// MaxCardFileNesting, more than MaxCardFileWords words or quoted strings,
// an include), with its line; empty when it may.
std::string CardFileTextFault(std::string_view text);

}  // namespace vcard
