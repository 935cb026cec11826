#pragma once
// What the command line asks of the main window at start.

#include <string>
#include <vector>

// Whether the command line asks to start minimised: a first argument
// "-hide" or "/hide" in any letter case.
bool HideRequested(const std::vector<std::string>& arguments);
