#pragma once

#include <string>
#include <string_view>

// Runs input through the settings file as a file's contents: read, restore,
// write, rewrite, read again. Returns the first property that broke, or an
// empty text when all held.
std::string BrokenIniProperty(std::string_view input);
