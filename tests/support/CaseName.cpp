/*
 * Turns a free-text label into a name of letters and digits: "no file" becomes "NoFile".
 */
#include "CaseName.h"

#include <cctype>

std::string CaseName(std::string_view what)
{
    std::string name;
    bool wordStart = true;
    for (const char c : what) {
        // std::isalnum is undefined for negative values, which a plain char can have.
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(byte)) : c;
        wordStart = false;
    }
    return name;
}
