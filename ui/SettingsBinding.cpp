#include "ui/SettingsBinding.h"

#include "platform/CoalescedCall.h"
#include "settings/IniFile.h"
#include "settings/SettingsStore.h"

#include <QWidget>

#include <cstdio>

namespace {

// A window dragged or resized sends many events a second; its place and
// extent are written at most this often, and this soon after it stops.
constexpr int SettingsWriteInterval = 500;

}  // namespace

SettingsBinding::SettingsBinding(SettingsStore& store, std::function<void(const std::string&)> log, QWidget* window)
    : store_(store),
      log_(std::move(log)),
      geometrySave_(new CoalescedCall(SettingsWriteInterval, [this] { Save(); }, window)),
      window_(window)
{
}

IniFile& SettingsBinding::Values()
{
    return store_.Values();
}

MainWindowSettings SettingsBinding::Read(ScreenPoint centred, ScreenSize screen, uint32_t defaultBackground)
{
    const IniFile& ini = store_.Values();
    const MainWindowSettings settings = ReadMainWindowSettings(ini, centred, screen, defaultBackground);
    readError_ = ini.ReadError();
    TakeStoredExtents(settings);
    return settings;
}

void SettingsBinding::TakeStoredExtents(const MainWindowSettings& settings)
{
    extents_ = {.heightAll = settings.heightAll,
                .heightUsed = settings.heightUsed,
                .widthAll = settings.widthAll,
                .widthUsed = settings.widthUsed};
}

void SettingsBinding::ReadStoredExtents(ScreenSize screen)
{
    TakeStoredExtents(ReadMainWindowSettings(store_.Values(), {}, screen, 0));
}

void SettingsBinding::StoreOption(ViewOption option, bool value)
{
    ::StoreOption(store_.Values(), option, value);
    Save();
}

void SettingsBinding::StoreBackground(uint32_t color)
{
    ::StoreBackground(store_.Values(), color);
    Save();
}

void SettingsBinding::StorePlace(ScreenPoint place)
{
    StoreMainWindowPlace(store_.Values(), place);
    SaveSoon();
}

void SettingsBinding::StoreExtent(bool stackVertical, bool hideUnusedCtrls, int32_t extent)
{
    StoreMainWindowExtent(store_.Values(), stackVertical, hideUnusedCtrls, extent);
    SaveSoon();
}

void SettingsBinding::Save()
{
    std::string error;
    if (!store_.Save(&error))
        NotSaved(error);
    if (!store_.InPlaceReason().empty())
        WarnInPlaceWrite(SettingsFileName, store_.InPlaceReason());
}

void SettingsBinding::NotSaved(const std::string& reason)
{
    const std::string text = "Settings not saved: " + reason;
    log_(text);
    saveFailures_.Report(text, ending_, window_);
}

void SettingsBinding::SaveSoon()
{
    if (store_.Unsaved())
        geometrySave_->Request();
}

// A file rewritten in place may be left half written by a crash or a power
// cut; the user hears of it once a run, in the log and on the terminal,
// since the directory is theirs to fix.
void SettingsBinding::WarnInPlaceWrite(const std::string& file, const std::string& reason)
{
    if (!inPlaceWarned_.insert(file).second)
        return;
    const std::string text = "Written in place, without a temporary copy: " + reason;
    log_(text);
    std::fprintf(stderr, "korbello: %s\n", text.c_str());
}
