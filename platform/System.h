#pragma once
// System services: screen, processors, the locale's date and time, the
// command line and the executable's directory.

#include <QRect>

#include <string>
#include <vector>

int ScreenWidth();
int ScreenHeight();
// The screen less the desktop's panels and docks, in screen coordinates.
QRect AvailableArea();
int ProcessorCount();

// The current local date and time: the system's short date format, a blank,
// and its long time format.
std::string NowText();

// Splits at blanks; double quotes group blanks into one argument and are removed.
std::vector<std::string> SplitCommandLine(const std::string& line);

// The directory of the running executable, without a trailing separator.
std::string ExecutableDir();
