#pragma once
// Gives each test a virtual card of its own: a fresh state file in a
// temporary directory, the ALSA configuration that defines "korbello", and
// the ALSA backend installed for the nine driver calls.

#include "TempDir.h"
#include "uniaud/uniaud.h"

#include <gtest/gtest.h>

#include <string>

// The real cards' control sets in the repository.
inline const std::string CardsDirectory = KORBELLO_CARDS_DIR;

struct ToolRun {
    int exitCode;
    std::string output;  // standard output and error together
};

// Runs a shell command line; its standard error joins the output.
ToolRun RunCommand(const std::string& command);

class VirtualCardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the card the one of a card file's block (the first without an
    // id), for this process and for amixer.
    void UseCardFile(const std::string& path, const std::string& id = "");

    // Installs a new ALSA backend with KORBELLO_CTL set to `device`.
    void UseDevice(const std::string& device = "korbello");

    // The numid (1-based, as the driver interface counts) of a control.
    int32_t NumidOf(const std::string& name, uint32_t index = 0);

    // While the card has vanished every call on it fails with -ENODEV: on a
    // handle already open, from when its descriptor has woken with an error
    // and been read, as an unplugged card's does. VanishNoticed waits for
    // that on card 0 of the backend.
    void Vanish();
    void VanishNoticed();
    void Reappear();

    // Runs amixer on this test's card as a separate process.
    ToolRun Amixer(const std::string& arguments, const std::string& device = "korbello");

    TempDir directory{"vcard"};
    std::string statePath;
    std::string cardFile;
    std::string cardId;
};
