#pragma once
// The options that only print and end, answered before the application
// object exists, so that they need no display.

#include <optional>
#include <ostream>

// Answers a first argument "--help" or "--version" on `out` and returns the
// exit status; any other command line returns nothing and keeps the meaning
// the main window gives it ("-hide" or a normal start).
std::optional<int> AnswerPrintingOption(int argc, char** argv, std::ostream& out);
