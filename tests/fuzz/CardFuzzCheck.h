#pragma once

#include <string>
#include <string_view>

// Reads input as a card file, as the virtual card does when a program opens
// it. Returns the first property that broke (a refusal without a message
// naming the file, or a card accepted with a control that a program could
// not use), or an empty text when all held.
std::string BrokenCardProperty(std::string_view input);
