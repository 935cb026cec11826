#include "vcard/CardFileText.h"

#include "base/Descriptor.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcard {
namespace {

const std::string TooLarge = "is larger than " + std::to_string(MaxCardFileBytes / (1024 * 1024)) + " MB";

// Where a word of the configuration syntax ends: at white space, a
// delimiter, a quote or the start of a comment.
bool EndsWord(char c)
{
    switch (c) {
    case ' ': case '\t': case '\r': case '\n': case '{': case '}': case '[': case ']':
    case ',': case ';': case '=': case '.': case '#': case '<': case '\'': case '"':
        return true;
    default:
        return false;
    }
}

// Walks the text as alsa-lib's parser nests it: each brace or bracket opens
// a level, and so does each dot of a key (`a.b.c 1` is three levels, with
// or without white space around the dots).
class NestingScan {
public:
    explicit NestingScan(std::string_view text) : text_(text) {}
    std::string Fault();

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    std::vector<int> open_;  // the level inside each open brace or bracket
    std::vector<int> blockWords_ = {0};  // the words directly in the file and in each open block
    int dots_ = 0;           // the dots of the key being read
    bool afterDot_ = false;
    int words_ = 0;

    enum class Count { Fits, TooManyInFile, TooManyInBlock };

    int Level() const { return (open_.empty() ? 0 : open_.back()) + dots_; }
    std::string AtLine(const std::string& what) const { return "line " + std::to_string(line_) + ": " + what; }
    Count StartWord();
    std::string WordFault(Count count) const;
    void SkipQuoted(char quote);
    void SkipComment();
};

NestingScan::Count NestingScan::StartWord()
{
    if (!afterDot_)
        dots_ = 0;  // a value, or the next key
    afterDot_ = false;
    if (++words_ > MaxCardFileWords)
        return Count::TooManyInFile;
    return ++blockWords_.back() > MaxCardFileBlockWords ? Count::TooManyInBlock : Count::Fits;
}

std::string NestingScan::WordFault(Count count) const
{
    if (count == Count::TooManyInFile)
        return AtLine("more than " + std::to_string(MaxCardFileWords) + " words");
    return AtLine("more than " + std::to_string(MaxCardFileBlockWords) + " words in one block");
}

void NestingScan::SkipQuoted(char quote)
{
    for (++at_; at_ < text_.size() && text_[at_] != quote; ++at_) {
        if (text_[at_] == '\\')
            ++at_;
        if (at_ < text_.size() && text_[at_] == '\n')
            ++line_;
    }
}

void NestingScan::SkipComment()
{
    while (at_ + 1 < text_.size() && text_[at_ + 1] != '\n')
        ++at_;
}

std::string NestingScan::Fault()
{
    const std::string tooDeep = "nested deeper than " + std::to_string(MaxCardFileNesting) + " levels";
    for (; at_ < text_.size(); ++at_) {
        const char c = text_[at_];
        switch (c) {
        case '\n':
            ++line_;
            break;
        case ' ': case '\t': case '\r':
            break;
        case '#':
            SkipComment();
            break;
        case '<':
            return AtLine("includes another file, which a card file never does");
        case '.':
            ++dots_;
            afterDot_ = true;
            if (Level() > MaxCardFileNesting)
                return AtLine(tooDeep);
            break;
        case '{': case '[':
            if (Level() + 1 > MaxCardFileNesting)
                return AtLine(tooDeep);
            open_.push_back(Level() + 1);
            blockWords_.push_back(0);
            dots_ = 0;
            afterDot_ = false;
            break;
        case '}': case ']':
            if (!open_.empty()) {
                open_.pop_back();  // one too many is the parser's to report
                blockWords_.pop_back();
            }
            dots_ = 0;
            afterDot_ = false;
            break;
        case ',': case ';': case '=':
            dots_ = 0;
            afterDot_ = false;
            break;
        case '\'': case '"':
            if (const Count count = StartWord(); count != Count::Fits)
                return WordFault(count);
            SkipQuoted(c);
            break;
        case '+': case '?': case '!':
            // The parser's merge and override marks (`control.+5` is
            // control.5, merged with any other control.5): a card file
            // names each control once, plainly.
            return AtLine(std::string("the mark '") + c + "' before a key, which a card file never has");
        default:
            if (const Count count = StartWord(); count != Count::Fits)
                return WordFault(count);
            while (at_ + 1 < text_.size() && !EndsWord(text_[at_ + 1]))
                ++at_;
            break;
        }
    }
    return {};
}

}  // namespace

int ReadCardFileText(const std::string& path, std::string& text, std::string& fault)
{
    text.clear();
    // O_NONBLOCK: a FIFO in the file's place must not hang every program
    // that opens the card; O_NOCTTY: nor may a terminal become ours.
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int err = -errno;
        fault = std::string("cannot be read: ") + snd_strerror(err);
        return err;
    }
    struct stat st {};
    if (fstat(fd.get(), &st) < 0 || !S_ISREG(st.st_mode)) {
        fault = "is not a regular file";
        return -EINVAL;
    }
    if (static_cast<unsigned long long>(st.st_size) > MaxCardFileBytes) {
        fault = TooLarge;
        return -EFBIG;
    }
    // The size may be wrong (files of /proc say 0) or grow while we read.
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd.get(), chunk, sizeof chunk);
        if (got == 0)
            return 0;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int err = -errno;
            fault = std::string("cannot be read: ") + snd_strerror(err);
            text.clear();
            return err;
        }
        if (text.size() + static_cast<std::size_t>(got) > MaxCardFileBytes) {
            fault = TooLarge;
            text.clear();
            return -EFBIG;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

std::string CardFileTextFault(std::string_view text)
{
    return NestingScan(text).Fault();
}

}  // namespace vcard
