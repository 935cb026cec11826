/*
 * Supplies the replay tests with whole files from a folder and with randomly edited copies, drawn
 * from the caller's generator so that its seed decides the edits.
 */
#include "FuzzInputs.h"

#include <filesystem>
#include <fstream>
#include <sstream>

std::vector<std::string> FileContents(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!extension.empty() && entry.path().extension() != extension)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        contents.push_back(bytes.str());
    }
    return contents;
}

std::string Mutated(std::string input, std::span<const std::string> tokens, MutationShape shape, std::mt19937& random)
{
    const int edits = 1 + static_cast<int>(random() % static_cast<unsigned>(shape.mostEdits));
    for (int e = 0; e < edits; ++e) {
        // An empty input has no position to draw, and modulo zero is undefined; it gets an
        // insertion at 0.
        const std::size_t at = input.empty() ? 0 : random() % input.size();
        const std::string& token = tokens[random() % tokens.size()];
        // About one edit in three erases; erase stops at the end of the input by itself.
        if (random() % 3 == 0 && !input.empty())
            input.erase(at, 1 + random() % shape.mostErased);
        else
            input.insert(at, token);
    }
    return input;
}
