#pragma once
// The settings file: a plain-text ini file, read when it is opened and again
// only when something else has changed it on disk since. Writes change the
// in-memory copy; Save writes the whole file back, and only when a value
// changed. Changes not yet saved stay on top of a file read again, so that
// another program's or the user's own edits are not lost.

#include "settings/FileAccess.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

inline constexpr char SettingsFileName[] = "Korbello.ini";

class IniFile {
public:
    // Reads the whole file through files (the disk when none is given); a
    // missing file reads as empty and is created so.
    explicit IniFile(std::string path);
    IniFile(std::string path, FileAccess& files);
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

    // Reads the file again if something else changed it since this copy
    // read or wrote it; the changes not yet saved are made again on top.
    void Refresh();

    // Writes the file if a value changed since the last save and the bytes
    // differ from the file's, replacing it atomically, so a failed write
    // leaves the previous file whole. Returns false and sets *error to a
    // readable reason when the file could not be written; a write-protected
    // file is left alone, and the changes wait for the next save.
    bool Save(std::string* error = nullptr);
    // Whether a change waits for Save.
    bool Unsaved() const { return !unsaved_.empty(); }
    // The last Save; the copy is not saved again.
    bool Close(std::string* error = nullptr);

    // Why the last Save had to rewrite the file in place, without a
    // temporary copy (empty when it did not).
    const std::string& InPlaceReason() const { return inPlaceReason_; }

    // Sections in the file, snapshot sections and others.
    std::size_t SectionCount() const;
    // Their names, in the file's order.
    std::vector<std::string> SectionNames() const;
    // Removes a section and its keys.
    void EraseSection(std::string_view name);
    // Gives a section another name, in place of any section of that name.
    void RenameSection(std::string_view from, std::string_view to);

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
    // A write (a value) or a removal (none) that Save has not written yet.
    struct Change {
        std::string section;
        std::string key;
        std::optional<std::string> value;
        bool wholeSection = false;  // the section goes, with all its keys
    };

    std::string path_;
    FileAccess& files_;
    FileStamp stamp_;        // the file as this copy last read or wrote it
    std::string readError_;  // why an existing file could not be read; blocks Save
    std::string inPlaceReason_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;  // folded name -> sections_
    std::vector<Change> unsaved_;  // one per key, in the order of first change
    std::unordered_map<std::string, std::size_t> unsavedIndex_;  // folded section and key -> unsaved_
    bool closed_ = false;

    void Load();
    void Parse(std::string_view text);
    const std::string* Find(std::string_view section, std::string_view key) const;
    Section& SectionNamed(std::string_view name);
    static Entry& EntryNamed(Section& section, std::string_view key, bool* added = nullptr);
    bool Apply(const Change& change);
    bool Remove(std::string_view section, std::string_view key);
    void Record(Change change);
    void Store(std::string_view section, std::string_view key, std::string value);
    bool RemoveSection(std::string_view name);
};
