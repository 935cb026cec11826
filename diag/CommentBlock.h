#pragma once

#include <string>
#include <vector>

// Appends to lines the first comment block of the text file at path whose
// first line begins with tag (letter case ignored): a block opens after a
// line "(*" or a line starting with "unit", "library" or "program", and
// runs to the line "*)". A missing file appends nothing; a file that
// exists but cannot be read throws std::runtime_error.
//
// Lines are read as at most 255 characters (the rest of a longer line is
// dropped) and a trailing CR is removed, so files with CR LF line ends read
// like any other.
void ReadCommentBlock(const std::string& path, const std::string& tag, std::vector<std::string>& lines);

// The same for several tags with one reading of the file: the file's lines
// as ReadCommentBlock reads them (empty for a missing file; throws like it),
// then the search in them.
std::vector<std::string> ReadSourceText(const std::string& path);
void FindCommentBlock(const std::vector<std::string>& text, const std::string& tag, std::vector<std::string>& lines);
