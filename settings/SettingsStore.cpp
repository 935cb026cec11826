/*
 * Keeps one IniFile and refreshes it on every Values call; a kept reference skips that check.
 */
#include "settings/SettingsStore.h"

#include "settings/FileAccess.h"

SettingsStore::SettingsStore(std::string path, FileAccess& files) : file_(std::move(path), files) {}

IniFile& SettingsStore::Values()
{
    file_.Refresh();
    return file_;
}

bool SettingsStore::Save(std::string* error)
{
    return file_.Save(error);
}
