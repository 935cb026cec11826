#pragma once
// The main window's settings: its place and extents, the view options and
// the strip colour, read from the settings store at start and written back
// as they change. Moves and resizes come in storms; their writes are
// coalesced to at most one an interval.

#include "settings/WindowSettings.h"
#include "ui/SaveFailureNotice.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

class CoalescedCall;
class IniFile;
class QWidget;
class SettingsStore;

// The extents the settings hold for the two views, all channels and the
// used ones only: -1 for none, or none left, since a stored extent is the
// user's choice for the start that reads it only.
struct StoredExtents {
    int32_t heightAll = -1;
    int32_t heightUsed = -1;
    int32_t widthAll = -1;
    int32_t widthUsed = -1;
};

class SettingsBinding {
public:
    // log gets the reports of writes that failed or went in place; window
    // owns the timer of the coalesced writes and is where a failed write is
    // told.
    SettingsBinding(SettingsStore& store, std::function<void(const std::string&)> log, QWidget* window);

    // The file's values, fresh from the disk where another program changed it.
    IniFile& Values();
    // The window's keys, with place and colour falling back as
    // ReadMainWindowSettings says; the stored extents are taken too.
    MainWindowSettings Read(ScreenPoint centred, ScreenSize screen, uint32_t defaultBackground);
    // Why the file could not be read at start, empty when it could.
    const std::string& ReadError() const { return readError_; }

    // At start and for a card that comes back: the extents the settings
    // hold for each view.
    void TakeStoredExtents(const MainWindowSettings& settings);
    void ReadStoredExtents(ScreenSize screen);
    // The view whose stored extents count: with unused controls hidden, or all.
    void SelectStoredExtent(bool hideUnusedCtrls) { usedView_ = hideUnusedCtrls; }
    int32_t& StoredHeight() { return usedView_ ? extents_.heightUsed : extents_.heightAll; }
    int32_t& StoredWidth() { return usedView_ ? extents_.widthUsed : extents_.widthAll; }
    int32_t StoredHeight() const { return usedView_ ? extents_.heightUsed : extents_.heightAll; }
    int32_t StoredWidth() const { return usedView_ ? extents_.widthUsed : extents_.widthAll; }

    // Each stored and written at once.
    void StoreOption(ViewOption option, bool value);
    void StoreBackground(uint32_t color);
    // Stored, and written within the interval.
    void StorePlace(ScreenPoint place);
    void StoreExtent(bool stackVertical, bool hideUnusedCtrls, int32_t extent);

    // Writes every change not yet written, window places and extents included.
    void Save();
    // A write of the settings failed (this file's or the debug window's):
    // logged, and told as SaveFailureNotice says.
    void NotSaved(const std::string& reason);
    // The program is on its way out: a failed write is told on the terminal only.
    void SetEnding() { ending_ = true; }
    // Once a run per file: the file had to be rewritten in place, and why.
    void WarnInPlaceWrite(const std::string& file, const std::string& reason);

private:
    SettingsStore& store_;
    std::function<void(const std::string&)> log_;
    CoalescedCall* geometrySave_;
    std::string readError_;
    StoredExtents extents_;
    bool usedView_ = false;
    std::set<std::string> inPlaceWarned_;  // files rewritten in place this run
    QWidget* window_;
    SaveFailureNotice saveFailures_;
    bool ending_ = false;

    void SaveSoon();
};
