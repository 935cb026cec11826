#pragma once

#include <string>
#include <vector>

// Appends to lines the first comment block of the text file at path whose
// first line begins with tag (letter case ignored): a block opens after a
// line "(*" or a line starting with "unit", "library" or "program", and
// runs to the line "*)". A missing file appends nothing.
void ReadCommentBlock(const std::string& path, const std::string& tag, std::vector<std::string>& lines);
