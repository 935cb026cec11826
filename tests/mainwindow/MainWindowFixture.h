#pragma once
// The main window on the driver's test double, in a directory of its own,
// with every question answered and recorded.

#include "diag/Unit2.h"
#include "platform/MessageBox.h"
#include "settings/SettingsStore.h"
#include "ui/Unit1.h"
#include "FakeBackend.h"
#include "TempDir.h"

class QAction;
class TVantorControl;

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class MainWindowTest : public InTempDir {
protected:
    void SetUp() override;
    void TearDown() override;

    // Master (stereo, switch on), PCM (stereo, no switch), Headphone
    // (stereo, switch off), Line (mono, switch on), and capture controls.
    void AddTypicalCard();
    // One playback channel per entry: stereo or mono, switch on or off.
    void AddChannels(int count, bool stereo, bool switchOn);

    void WriteSettings(const std::string& text) { WriteBytes(text); }

    // Creates the windows and shows the main window, which sets it up.
    void Start();
    // Destroys the windows as the program's end does.
    void Stop();
    // The interval after a move or resize is over: what it changed is
    // written now, as the window's timer would.
    void EndGeometryInterval();

    // The item of the main window's pop-up menu with that caption.
    QAction* MenuItem(const char* caption, const TForm1* window = nullptr) const;
    // The strip of the named channel (strips are created bottom-up).
    TVantorControl* Strip(const std::string& name) const;

    std::vector<std::string> LogLines() const;
    bool Logged(const std::string& line) const;
    int CountLogged(const std::string& line) const;

    uniaud::FakeBackend* card = nullptr;
    std::vector<MessageRequest> questions;
    std::deque<MessageAnswer> answers;  // then: Yes to warnings, No to errors
    // The settings store the windows share, as the program hands them one:
    // made by Start unless a test made it before, gone with the windows.
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
};
