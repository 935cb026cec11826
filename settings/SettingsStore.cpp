#include "settings/SettingsStore.h"

#include "settings/FileAccess.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

std::shared_ptr<SettingsStore> SettingsStore::Open(const std::string& path)
{
    return Open(path, FileAccess::Disk());
}

// The stores open now, by the absolute path of their file: each test runs
// in a directory of its own, and a store lives as long as a window has it.
std::shared_ptr<SettingsStore> SettingsStore::Open(const std::string& path, FileAccess& files)
{
    static std::map<std::string, std::weak_ptr<SettingsStore>> open;
    std::erase_if(open, [](const auto& entry) { return entry.second.expired(); });
    std::error_code error;
    const std::string key = fs::absolute(path, error).lexically_normal().string();
    if (!error) {
        if (std::shared_ptr<SettingsStore> store = open[key].lock())
            return store;
    }
    auto store = std::make_shared<SettingsStore>(path, files);
    if (!error)
        open[key] = store;
    return store;
}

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
