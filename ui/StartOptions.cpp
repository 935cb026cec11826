/*
 * Compares the first argument alone, in lower case; an empty list gives false.
 */
#include "ui/StartOptions.h"

#include "base/Text.h"

bool HideRequested(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return false;
    const std::string first = AsciiLower(arguments.front());
    return first == "-hide" || first == "/hide";
}
