#pragma once
// The settings file of a run: read once, when the store is made, and again
// only when something else has changed it on disk; written when a value
// changes. The program makes one and hands it to every window, which so
// share the one copy.

#include "settings/IniFile.h"

#include <string>

class FileAccess;

class SettingsStore {
public:
    // The file at path (in the current directory, for a name without one),
    // read and written through files.
    SettingsStore(std::string path, FileAccess& files);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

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
