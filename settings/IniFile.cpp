#include "settings/IniFile.h"

#include "base/Text.h"
#include "settings/FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <optional>

// Choices about the file form that a user who edits the file by hand meets:
//
// - Section and key names match without regard to ASCII letter case, as in
//   every classic ini reader: a user who types "[form1]" or "posx=" gets
//   the value used. A write spells the name the program's way again.
// - The same key twice in a section, or the same section twice: the last
//   value wins, so a line appended below an old one takes effect, as in a
//   shell profile. The rewrite keeps one line, at the place of the first.
// - A header line without "]" names the section by the rest of the line:
//   ignoring it would file its keys under the previous section.
// - Lines before the first header belong to no section and are dropped like
//   comments. Leading blanks on a line do not count, so an indented ";" line
//   is a comment too.
// - The 255-character limit applies to each name and value, not to the whole
//   line, so that every value written reads back unchanged.

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// LF: the file is meant for Linux editors and tools (diff, grep, sed) that
// show a CR as junk; the reader also takes CR LF and CR alone, so a file
// carried over from another system reads the same.
constexpr char LineEnd = '\n';

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

std::string_view Trim(std::string_view text)
{
    return ::Trim(text, IsBlank);
}

// What a name or value becomes in the file: one line, no blanks at its ends,
// at most MaxTextLength bytes. Reading the result back gives it unchanged.
std::string FileFormText(std::string_view text)
{
    std::string cut = CutText(Trim(text));
    std::replace_if(cut.begin(), cut.end(), IsLineBreak, ' ');
    return std::string(Trim(cut));
}

// Splits off the next line; CR LF, LF and CR alone each end a line.
std::string_view NextLine(std::string_view& text)
{
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = text.substr(0, end);
    std::size_t next = end;
    if (next < text.size())
        next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    text.remove_prefix(next);
    return line;
}

bool IsComment(std::string_view line)
{
    return line.front() == '#' || line.front() == '%' || line.front() == ';';
}

std::string_view HeaderName(std::string_view line)
{
    line.remove_prefix(1);
    return line.substr(0, line.find(']'));
}

int DigitValue(char c, int base)
{
    int digit = base;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    return digit < base ? digit : -1;
}

// Decimal with an optional sign, or "$" and hexadecimal digits. A
// hexadecimal value is a 32-bit pattern ("$8000001A" is a colour whose top
// bit is set); a decimal one must fit a signed 32-bit integer.
std::optional<int32_t> ParseInteger(std::string_view text)
{
    text = Trim(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    const bool hex = !text.empty() && text.front() == '$';
    if (hex)
        text.remove_prefix(1);
    const int base = hex ? 16 : 10;
    const uint64_t limit = hex ? (negative ? 0x80000000u : 0xFFFFFFFFu) : (negative ? 2147483648u : 2147483647u);
    if (text.empty())
        return std::nullopt;
    uint64_t magnitude = 0;
    for (char c : text) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + static_cast<uint64_t>(digit);
        if (magnitude > limit)
            return std::nullopt;
    }
    const int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<bool> ParseBool(std::string_view text)
{
    const std::string folded = AsciiLower(Trim(text));
    if (folded == "true")
        return true;
    if (folded == "false")
        return false;
    return std::nullopt;
}

}  // namespace

IniFile::IniFile(std::string path) : IniFile(std::move(path), FileAccess::Disk()) {}

IniFile::IniFile(std::string path, FileAccess& files) : path_(std::move(path)), files_(files)
{
    Load();
}

IniFile::~IniFile()
{
    Close();
}

// The stamp is taken before the read: a change made while it reads shows
// at the next look, and at worst costs one read more.
void IniFile::Load()
{
    sections_.clear();
    sectionIndex_.clear();
    readError_.clear();
    stamp_ = files_.Stamp(path_);
    std::string contents;
    std::string reason;
    const int error = files_.Read(path_, &contents, &reason);
    if (error == ENOENT) {
        files_.CreateEmpty(path_);
        stamp_ = files_.Stamp(path_);
    } else if (error != 0) {
        readError_ = reason;
    }
    Parse(contents);
}

void IniFile::Refresh()
{
    if (files_.Stamp(path_) == stamp_)
        return;
    Load();
    for (const Change& change : unsaved_)
        Apply(change);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const
{
    const std::string* text = Find(section, key);
    return text ? ParseInteger(*text).value_or(fallback) : fallback;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    const std::string* text = Find(section, key);
    return text ? ParseBool(*text).value_or(fallback) : fallback;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const std::string* text = Find(section, key);
    return text ? *text : std::string(fallback);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value)
{
    Store(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    Store(section, key, value ? "True" : "False");
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    Store(section, key, FileFormText(value));
}

bool IniFile::Save(std::string* error)
{
    inPlaceReason_.clear();
    if (unsaved_.empty())
        return true;
    // Another program's changes since the last look stay in the file.
    Refresh();
    // Rewriting a file that exists but could not be read would throw away
    // everything in it that this copy does not know.
    std::string reason = readError_;
    if (reason.empty()) {
        const WriteResult result = files_.Write(path_, Serialize(), &reason);
        if (result == WriteResult::WrittenInPlace)
            inPlaceReason_ = reason;
        if (result != WriteResult::Failed) {
            unsaved_.clear();
            unsavedIndex_.clear();
            stamp_ = files_.Stamp(path_);
            return true;
        }
    }
    if (error)
        *error = reason;
    return false;
}

bool IniFile::Close(std::string* error)
{
    if (closed_)
        return true;
    closed_ = true;
    return Save(error);
}

std::size_t IniFile::SectionCount() const
{
    return sections_.size();
}

std::vector<std::string> IniFile::SectionNames() const
{
    std::vector<std::string> names;
    for (const Section& section : sections_)
        names.push_back(section.name);
    return names;
}

void IniFile::EraseSection(std::string_view name)
{
    Record({std::string(name), {}, std::nullopt, true});
}

// The section's keys go under the new name, after the file's other
// sections, and the old section goes.
void IniFile::RenameSection(std::string_view from, std::string_view to)
{
    const auto slot = sectionIndex_.find(AsciiLower(from));
    if (AsciiLower(from) == AsciiLower(to) || slot == sectionIndex_.end())
        return;
    const std::vector<Entry> entries = sections_[slot->second].entries;
    EraseSection(to);
    for (const Entry& entry : entries)
        Store(FileFormText(to), entry.key, entry.value);
    EraseSection(from);
}

bool IniFile::RemoveSection(std::string_view name)
{
    const auto slot = sectionIndex_.find(AsciiLower(name));
    if (slot == sectionIndex_.end())
        return false;
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(slot->second));
    sectionIndex_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i)
        sectionIndex_.emplace(AsciiLower(sections_[i].name), i);
    return true;
}

void IniFile::DeleteKey(std::string_view section, std::string_view key)
{
    Record({std::string(section), std::string(key), std::nullopt});
}

std::string IniFile::Serialize() const
{
    // Sized first: a large file is copied once, not at every doubling.
    std::size_t size = 0;
    for (const Section& section : sections_) {
        size += section.name.size() + 4;
        for (const Entry& entry : section.entries)
            size += entry.key.size() + entry.value.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const Section& section : sections_) {
        text.append(1, '[').append(section.name).append(1, ']').append(1, LineEnd);
        for (const Entry& entry : section.entries)
            text.append(entry.key).append(1, '=').append(entry.value).append(1, LineEnd);
        text.append(1, LineEnd);
    }
    return text;
}

void IniFile::Parse(std::string_view text)
{
    if (text.starts_with(Utf8Bom))
        text.remove_prefix(Utf8Bom.size());
    Section* current = nullptr;
    while (!text.empty()) {
        const std::string_view line = Trim(NextLine(text));
        if (line.empty() || IsComment(line))
            continue;
        if (line.front() == '[') {
            current = &SectionNamed(FileFormText(HeaderName(line)));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (current == nullptr || equals == std::string_view::npos)
            continue;
        const std::string key = FileFormText(line.substr(0, equals));
        if (!key.empty())
            EntryNamed(*current, key).value = FileFormText(line.substr(equals + 1));
    }
}

const std::string* IniFile::Find(std::string_view section, std::string_view key) const
{
    const auto sectionSlot = sectionIndex_.find(AsciiLower(section));
    if (sectionSlot == sectionIndex_.end())
        return nullptr;
    const Section& found = sections_[sectionSlot->second];
    const auto entrySlot = found.entryIndex.find(AsciiLower(key));
    return entrySlot == found.entryIndex.end() ? nullptr : &found.entries[entrySlot->second].value;
}

IniFile::Section& IniFile::SectionNamed(std::string_view name)
{
    const auto [slot, added] = sectionIndex_.try_emplace(AsciiLower(name), sections_.size());
    if (added)
        sections_.push_back(Section{std::string(name), {}, {}});
    return sections_[slot->second];
}

IniFile::Entry& IniFile::EntryNamed(Section& section, std::string_view key, bool* added)
{
    const auto [slot, isNew] = section.entryIndex.try_emplace(AsciiLower(key), section.entries.size());
    if (isNew)
        section.entries.push_back(Entry{std::string(key), {}});
    if (added)
        *added = isNew;
    return section.entries[slot->second];
}

// Whether the change changed anything: a new key, another value, or a name
// now spelt the program's way.
bool IniFile::Apply(const Change& change)
{
    if (change.wholeSection)
        return RemoveSection(change.section);
    if (!change.value)
        return Remove(change.section, change.key);
    Section& target = SectionNamed(change.section);
    bool added = false;
    Entry& entry = EntryNamed(target, change.key, &added);
    const bool changed = added || target.name != change.section || entry.key != change.key || entry.value != *change.value;
    target.name = change.section;
    entry.key = change.key;
    entry.value = *change.value;
    return changed;
}

bool IniFile::Remove(std::string_view section, std::string_view key)
{
    const auto sectionSlot = sectionIndex_.find(AsciiLower(section));
    if (sectionSlot == sectionIndex_.end())
        return false;
    Section& found = sections_[sectionSlot->second];
    const auto entrySlot = found.entryIndex.find(AsciiLower(key));
    if (entrySlot == found.entryIndex.end())
        return false;
    found.entries.erase(found.entries.begin() + static_cast<std::ptrdiff_t>(entrySlot->second));
    found.entryIndex.clear();
    for (std::size_t i = 0; i < found.entries.size(); ++i)
        found.entryIndex.emplace(AsciiLower(found.entries[i].key), i);
    return true;
}

// A change that changes nothing is not saved; a key changed again keeps
// one change, at the place of its first, so that a file read again gets
// new keys in the order they were added.
void IniFile::Record(Change change)
{
    if (!Apply(change))
        return;
    // The section's earlier changes are moot; later ones come after this.
    if (change.wholeSection) {
        const std::string folded = AsciiLower(change.section);
        std::erase_if(unsaved_, [&](const Change& earlier) { return AsciiLower(earlier.section) == folded; });
        unsavedIndex_.clear();
        for (std::size_t i = 0; i < unsaved_.size(); ++i) {
            if (!unsaved_[i].wholeSection)
                unsavedIndex_.emplace(AsciiLower(unsaved_[i].section) + '\n' + AsciiLower(unsaved_[i].key), i);
        }
        unsaved_.push_back(std::move(change));
        return;
    }
    const auto [slot, added] =
        unsavedIndex_.try_emplace(AsciiLower(change.section) + '\n' + AsciiLower(change.key), unsaved_.size());
    if (added)
        unsaved_.push_back(std::move(change));
    else
        unsaved_[slot->second] = std::move(change);
}

void IniFile::Store(std::string_view section, std::string_view key, std::string value)
{
    Record({std::string(section), std::string(key), std::move(value)});
}
