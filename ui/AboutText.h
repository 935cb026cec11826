#pragma once
// The lines the about dialog shows on its "History" and "ToDo" pages: the
// comment blocks of the main window's source file, which the build places
// beside the executable. The file is read once, for both blocks.

#include <optional>
#include <string>
#include <vector>

class AboutText {
public:
    // fileName: the file's name in the executable's directory.
    explicit AboutText(std::string fileName) : fileName_(std::move(fileName)) {}

    // Appends the lines of the block tag opens; throws when the file cannot
    // be read.
    void ReadCommentBlock(const std::string& tag);
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    std::string fileName_;
    std::optional<std::vector<std::string>> sourceText_;
    std::vector<std::string> lines_;
};
