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
// 65,536 take 15. A block's keys are at most its words, so a file of W
// words whose blocks hold at most B words each costs at most W * B / 2:
// with these two limits no file costs more than one block of 32,768 keys,
// while the file grows linearly with its controls (17 words each in the
// form alsactl writes, all of them under one "control" key). The largest
// shared card file has 15,409 words; the largest block of any, 586.
inline constexpr int MaxCardFileWords = 131072;
inline constexpr int MaxCardFileBlockWords = 8192;

// Reads the whole file: a regular file of at most MaxCardFileBytes, opened
// without blocking. 0, or a negative code with `fault` saying why.
int ReadCardFileText(const std::string& path, std::string& text, std::string& fault);

// Why the text must not reach the parser (nesting deeper than
// MaxCardFileNesting, more than MaxCardFileWords words or quoted strings,
// more than MaxCardFileBlockWords of them directly in one block, an
// include), with its line; empty when it may.
std::string CardFileTextFault(std::string_view text);

}  // namespace vcard
