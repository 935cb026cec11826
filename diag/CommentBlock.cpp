#include "diag/CommentBlock.h"

#include "base/Text.h"
#include "platform/ProgramError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view BlockOpen = "(*";
constexpr std::string_view BlockClose = "*)";

// Reads the source text line by line, keeping no more of a line than the
// cut to MaxTextLength needs, so a file without line breaks costs no memory.
class LineReader {
public:
    explicit LineReader(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "rb")) {}

    bool Opened() const { return file_ != nullptr; }

    // The next line, or nothing at the end of the file; throws when the
    // file cannot be read (a directory, an I/O error).
    std::optional<std::string> Next()
    {
        std::string kept;
        std::size_t length = 0;
        bool endsWithCr = false;
        int c;
        while ((c = std::getc(file_.get())) != EOF && c != '\n') {
            // One byte past the limit tells CutText whether a character is split.
            if (kept.size() <= MaxTextLength)
                kept += static_cast<char>(c);
            ++length;
            endsWithCr = c == '\r';
        }
        if (std::ferror(file_.get()))
            throw ProgramError("Cannot read " + path_ + ": " + std::strerror(errno));
        if (c == EOF && length == 0)
            return std::nullopt;
        if (endsWithCr && kept.size() == length)
            kept.pop_back();
        return CutText(kept);
    }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string path_;
    std::unique_ptr<std::FILE, Closer> file_;
};

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lower-cased, without leading and trailing blanks and control characters.
std::string Folded(std::string_view line)
{
    auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!line.empty() && isSpace(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && isSpace(line.back()))
        line.remove_suffix(1);
    std::string folded(line);
    for (char& c : folded)
        c = LowerAscii(c);
    return folded;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The heading of a Pascal source text's unit, library or program.
bool IsHeadingLine(std::string_view line)
{
    const std::string folded = Folded(line);
    return StartsWith(folded, "unit") || StartsWith(folded, "library") || StartsWith(folded, "program");
}

bool OpensBlock(std::string_view line)
{
    return line == BlockOpen || IsHeadingLine(line);
}

// Lines of a text already read, one by one, as LineReader gives a file's.
class TextReader {
public:
    explicit TextReader(const std::vector<std::string>& text) : text_(text) {}

    std::optional<std::string> Next()
    {
        if (next_ == text_.size())
            return std::nullopt;
        return text_[next_++];
    }

private:
    const std::vector<std::string>& text_;
    std::size_t next_ = 0;
};

// Appends the block's lines after its tag line up to "*)" (not included),
// a heading line (included) or the end of the text.
template <typename Reader>
void CollectBlock(Reader& reader, std::vector<std::string>& lines)
{
    while (std::optional<std::string> line = reader.Next()) {
        if (*line == BlockClose)
            return;
        lines.push_back(*line);
        if (IsHeadingLine(*line))
            return;
    }
}

template <typename Reader>
void FindBlock(Reader& reader, const std::string& tag, std::vector<std::string>& lines)
{
    std::string foldedTag(tag);
    for (char& c : foldedTag)
        c = LowerAscii(c);

    // A line that follows an opening line is the candidate tag line; when it
    // is not the tag line it may itself open a block.
    bool afterOpening = false;
    while (std::optional<std::string> line = reader.Next()) {
        if (afterOpening && StartsWith(Folded(*line), foldedTag)) {
            lines.push_back(*line);
            CollectBlock(reader, lines);
            return;
        }
        afterOpening = OpensBlock(*line);
    }
}

// Null when the file is missing; throws when it exists but cannot be read.
std::optional<LineReader> OpenSourceText(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    std::optional<LineReader> reader(std::in_place, path);
    if (!reader->Opened())
        throw ProgramError("Cannot read " + path + ": " + std::strerror(errno));
    return reader;
}

}  // namespace

void ReadCommentBlock(const std::string& path, const std::string& tag, std::vector<std::string>& lines)
{
    if (std::optional<LineReader> reader = OpenSourceText(path))
        FindBlock(*reader, tag, lines);
}

std::vector<std::string> ReadSourceText(const std::string& path)
{
    std::vector<std::string> text;
    if (std::optional<LineReader> reader = OpenSourceText(path)) {
        while (std::optional<std::string> line = reader->Next())
            text.push_back(std::move(*line));
    }
    return text;
}

void FindCommentBlock(const std::vector<std::string>& text, const std::string& tag, std::vector<std::string>& lines)
{
    TextReader reader(text);
    FindBlock(reader, tag, lines);
}
