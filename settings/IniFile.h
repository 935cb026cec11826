#pragma once
// The settings file: a plain-text ini file opened, used and closed at every
// access. Writes change the in-memory copy; Close writes the whole file back,
// and only when something was written.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

inline constexpr char SettingsFileName[] = "Korbello.ini";

class IniFile {
public:
    // Reads the whole file; a missing file reads as empty.
    explicit IniFile(std::string path);
    // Closes the file if Close has not been called.
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;

    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // Removes a key; the section stays, even when empty.
    void DeleteKey(std::string_view section, std::string_view key);

    // Writes the file if anything was written and the bytes differ from the
    // file's, replacing it atomically, so a failed write leaves the previous
    // file whole. Returns false and sets *error to a readable reason when
    // the file could not be written; a write-protected file is left alone.
    bool Close(std::string* error = nullptr);

    // Why Close had to rewrite the file in place, without a temporary copy
    // (empty when it did not).
    const std::string& InPlaceReason() const { return inPlaceReason_; }

    // Sections in the file, snapshot sections and others.
    std::size_t SectionCount() const;

    // Why an existing file could not be read (empty when it could); its
    // reads then give their defaults and Close writes nothing.
    const std::string& ReadError() const { return readError_; }

    // The text Close writes (tests and diagnostics).
    std::string Serialize() const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::unordered_map<std::string, std::size_t> entryIndex;  // folded key -> entries
    };

    std::string path_;
    std::string readError_;  // why an existing file could not be read; blocks Close
    std::string inPlaceReason_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;  // folded name -> sections_
    bool dirty_ = false;
    bool closed_ = false;

    void Parse(std::string_view text);
    const std::string* Find(std::string_view section, std::string_view key) const;
    Section& SectionNamed(std::string_view name);
    static Entry& EntryNamed(Section& section, std::string_view key);
    void Store(std::string_view section, std::string_view key, std::string value);
};
