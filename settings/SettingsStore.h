#pragma once
// The settings file of a run: read once, when the first window opens it,
// and again only when something else has changed it on disk; written when
// a value changes. Every window of the program that opens the same file
// shares the one copy.

#include "settings/IniFile.h"

#include <memory>
#include <string>

class FileAccess;

class SettingsStore {
public:
    // The store a window of this process already has open on the file at
    // path (in the current directory, for a name without one), or a new
    // one that reads the file through files.
    static std::shared_ptr<SettingsStore> Open(const std::string& path);
    static std::shared_ptr<SettingsStore> Open(const std::string& path, FileAccess& files);

    SettingsStore(std::string path, FileAccess& files);

    // The values for one access: what the file holds now, with the changes
    // not yet saved on top.
    IniFile& Values();
    // Writes the changes not yet saved, if any (see IniFile::Save).
    bool Save(std::string* error);
    bool Unsaved() const { return file_.Unsaved(); }
    const std::string& InPlaceReason() const { return file_.InPlaceReason(); }

private:
    IniFile file_;
};
