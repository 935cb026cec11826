#include "ui/StartOptions.h"

#include "engine/Text.h"

bool HideRequested(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return false;
    const std::string first = AsciiLower(arguments.front());
    return first == "-hide" || first == "/hide";
}
