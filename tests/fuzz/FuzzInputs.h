#pragma once
// The inputs the replay tests check the fuzz targets' properties on in the
// ordinary build: seed files and fixed mutations of them.

#include <cstddef>
#include <random>
#include <span>
#include <string>
#include <vector>

// The contents of the files in a folder, those with `extension` only when
// one is given.
std::vector<std::string> FileContents(const std::string& folder, const std::string& extension = "");

struct MutationShape {
    int mostEdits;           // 1 to this many edits
    std::size_t mostErased;  // an erasing edit takes 1 to this many bytes
};

// Small edits: each erases a few bytes or inserts one of the tokens.
std::string Mutated(std::string input, std::span<const std::string> tokens, MutationShape shape, std::mt19937& random);
