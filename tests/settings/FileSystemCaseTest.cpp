/*
 * Checks what saving the settings and the debug log leaves on a disk where permissions, ownership,
 * lack of space or a mount stand in the way, and which leftover temporary files get removed. A
 * SandboxSetup describes the directory and its files, RunInSandbox carries out one action there,
 * and the SandboxRun it returns holds the action's text and a listing to compare. The actions fold
 * the outcome and its reason into one string, since that string is all they hand back. Each test
 * looks at skipped first, because a skipped run has no outcome to compare.
 */
#include "DiskSandbox.h"

#include "settings/FileAccess.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string OldSettings = "[FORM1]\nPOSX=5\n\n";
// Same length as OldSettings, 16 bytes, so only a comparison of the bytes tells a saved file from
// an untouched one.
const std::string NewSettings = "[FORM1]\nPOSX=1\n\n";
const std::string OldLog = "old line\r\n";
// 20 bytes against the 10 of OldLog, so a log written in place has to grow, while the longer
// settings file of the table has to shrink from 24 bytes to 16.
const std::string NewLog = "line one\r\nline two\r\n";

// What the program does at every settings access: open, write, close.
std::string SaveSettings()
{
    IniFile ini(SettingsFileName);
    ini.WriteInteger("FORM1", "POSX", 1);
    std::string error;
    // A save in place counts as a success, so InPlaceReason is asked only once Close has
    // succeeded.
    if (!ini.Close(&error))
        return "left alone: " + error;
    return ini.InPlaceReason().empty() ? "written" : "written in place: " + ini.InPlaceReason();
}

// Gives user and group as numbers, such as "1000:100", or "none" when stat fails, so that two
// calls compare as plain strings.
std::string OwnerOfSettings()
{
    struct stat info {};
    if (::stat(SettingsFileName, &info) != 0)
        return "none";
    return std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid);
}

// The save, and whether the settings file is still its owner's.
std::string SaveSettingsTellingOwner()
{
    // Has to be read before the save, which may put a new file with an owner of its own under the
    // same name.
    const std::string before = OwnerOfSettings();
    const std::string result = SaveSettings();
    return (OwnerOfSettings() == before ? "owner kept, " : "owner changed, ") + result;
}

// What the debug window does when it saves its log.
std::string SaveLog()
{
    std::string reason;
    switch (WriteWholeFile("KorbelloDebug.txt", NewLog, &reason)) {
    case WriteResult::Replaced:
        return "written";
    case WriteResult::Unchanged:
        return "unchanged";
    case WriteResult::WrittenInPlace:
        return "written in place: " + reason;
    // Leaves the switch for the return at the end, which adds the reason.
    case WriteResult::Failed:
        break;
    }
    return "left alone: " + reason;
}

// A log longer than the old one by more than a page of the disk.
std::string SaveLongLog()
{
    std::string reason;
    // The old log takes 10 bytes. With blocks of 4096 bytes it holds one and 12000 bytes need
    // three, so the save must find two more on the disk; the 20 bytes of NewLog would still fit
    // into the first.
    const WriteResult result = WriteWholeFile("KorbelloDebug.txt", std::string(12000, 'x'), &reason);
    return (result == WriteResult::Failed ? "left alone: " : "written: ") + reason;
}

// The mode is part of the entry, so a save that writes the right bytes but changes the permissions
// fails the comparison too.
std::string Settings(const std::string& bytes, mode_t mode = 0644)
{
    return ListingEntry("Korbello.ini", mode, bytes);
}

std::string Log(const std::string& bytes, mode_t mode = 0644)
{
    return ListingEntry("KorbelloDebug.txt", mode, bytes);
}

// One row of the table. Text that varies, such as a path, need not be spelled out, since result
// and reason are matched in part; an empty reason asks for the exact result instead.
struct DiskCase {
    const char* what;
    SandboxSetup setup;
    // A plain function pointer, so an action can capture nothing and finds its files by name
    // alone.
    std::string (*action)();
    std::string result;  // the start of the action's result
    std::string reason;  // a part of the result
    std::vector<std::string> listing;
};

const std::string NoTemporary = "cannot create a temporary file in ";
const std::string Denied = "Permission denied";
const std::string LeftAsItIs = "cannot be opened for writing, left as it is";
const std::string DiskFull = "No space left on device";
// Ends in the system's text for EPERM, the error an unprivileged process gets when it tries to
// give a file to another user.
const std::string OwnerNotKept = "cannot keep the owner and group of the file: Operation not permitted";

TEST(FileSystemCases, EachLeavesTheDiskAsTheUserExpects)
{
    // Fields a row does not name keep the defaults of SandboxSetup. A file is given as name, bytes
    // and mode, then whether it belongs to the user and whether it is mounted on itself: {...,
    // 0666, false} is another user's file that everyone may write.
    const DiskCase cases[] = {
        {"another user's directory, the user's settings file",
         {.directoryOfUser = false, .files = {{"Korbello.ini", OldSettings}}},
         SaveSettings, "written in place", NoTemporary, {Settings(NewSettings)}},
        {"another user's directory, the user's debug log",
         {.directoryOfUser = false, .files = {{"KorbelloDebug.txt", OldLog}}},
         SaveLog, "written in place", NoTemporary, {Log(NewLog)}},
        // Written in place, a shorter text must not keep the old file's tail.
        {"another user's directory, a settings file longer than its new text",
         {.directoryOfUser = false, .files = {{"Korbello.ini", "[FORM1]\nPOSX=123456789\n\n"}}},
         SaveSettings, "written in place", NoTemporary, {Settings(NewSettings)}},
        {"another user's directory, a settings file that holds these bytes already",
         {.directoryOfUser = false, .files = {{"Korbello.ini", NewSettings}}},
         SaveSettings, "written", "", {Settings(NewSettings)}},
        {"another user's directory, no settings file",
         {.directoryOfUser = false, .files = {}},
         SaveSettings, "left alone", Denied, {}},
        {"read-only settings file",
         {.files = {{"Korbello.ini", OldSettings, 0444}}},
         SaveSettings, "left alone", LeftAsItIs, {Settings(OldSettings, 0444)}},
        {"read-only debug log",
         {.files = {{"KorbelloDebug.txt", OldLog, 0444}}},
         SaveLog, "left alone", LeftAsItIs, {Log(OldLog, 0444)}},
        {"read-only directory and read-only settings file",
         {.directoryMode = 0555, .files = {{"Korbello.ini", OldSettings, 0444}}},
         SaveSettings, "left alone", LeftAsItIs, {Settings(OldSettings, 0444)}},
        {"read-only directory and read-only debug log",
         {.directoryMode = 0555, .files = {{"KorbelloDebug.txt", OldLog, 0444}}},
         SaveLog, "left alone", LeftAsItIs, {Log(OldLog, 0444)}},
        {"full disk, settings file",
         {.fullDisk = true, .files = {{"Korbello.ini", OldSettings}}},
         SaveSettings, "left alone", DiskFull, {Settings(OldSettings)}},
        {"full disk, debug log",
         {.fullDisk = true, .files = {{"KorbelloDebug.txt", OldLog}}},
         SaveLog, "left alone", DiskFull, {Log(OldLog)}},
        {"full disk, another user's directory, the user's debug log",
         {.directoryOfUser = false, .fullDisk = true, .files = {{"KorbelloDebug.txt", OldLog}}},
         SaveLongLog, "left alone", "cannot reserve room", {Log(OldLog)}},
        {"a shared sticky directory, another user's settings file that everyone may write",
         {.directoryOfUser = false, .directoryMode = 01777, .files = {{"Korbello.ini", OldSettings, 0666, false}}},
         SaveSettingsTellingOwner, "owner kept, written in place", OwnerNotKept,
         {Settings(NewSettings, 0666)}},
        {"a shared sticky directory, another user's debug log that everyone may write",
         {.directoryOfUser = false, .directoryMode = 01777, .files = {{"KorbelloDebug.txt", OldLog, 0666, false}}},
         SaveLog, "written in place", OwnerNotKept, {Log(NewLog, 0666)}},
        {"a group directory, another user's settings file that the group may write",
         {.directoryOfUser = false,
          .directoryMode = 02775,
          .sharedGroup = true,
          .files = {{"Korbello.ini", OldSettings, 0664, false}}},
         SaveSettingsTellingOwner, "owner kept, written in place", OwnerNotKept,
         {Settings(NewSettings, 0664)}},
        {"a settings file mounted on itself",
         {.files = {{"Korbello.ini", OldSettings, 0644, true, true}}},
         SaveSettings, "written in place", "cannot replace Korbello.ini: Device or resource busy",
         {Settings(NewSettings)}},
        {"root, a read-only settings file",
         {.asRoot = true, .files = {{"Korbello.ini", OldSettings, 0444}}},
         SaveSettings, "left alone", LeftAsItIs, {Settings(OldSettings, 0444)}},
        {"root, a read-only debug log",
         {.asRoot = true, .files = {{"KorbelloDebug.txt", OldLog, 0400}}},
         SaveLog, "left alone", LeftAsItIs, {Log(OldLog, 0400)}},
        {"root, the user's settings file",
         {.asRoot = true, .files = {{"Korbello.ini", OldSettings, 0600}}},
         SaveSettingsTellingOwner, "owner kept, written", "", {Settings(NewSettings, 0600)}},
    };
    for (const DiskCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SandboxRun run = RunInSandbox(c.setup, c.action);
        if (!run.skipped.empty()) {
            std::printf("[  SKIPPED ] %s: %s\n", c.what, run.skipped.c_str());
            // Goes on with the next case; GTEST_SKIP would return from the test and drop the
            // remaining rows.
            continue;
        }
        // "written" is also the start of "written in place", so the prefix check below would
        // accept a save in place where a plain one is expected.
        if (c.reason.empty()) {
            EXPECT_EQ(run.result, c.result);
        }
        EXPECT_TRUE(run.result.starts_with(c.result)) << run.result;
        EXPECT_NE(run.result.find(c.reason), std::string::npos) << run.result;
        // The whole listing has to match, so a temporary file left behind by a save fails the case
        // just as wrong bytes do.
        EXPECT_EQ(run.listing, c.listing);
    }
}

// Builds the name of a temporary: file "Other.ini", writer 4321 and serial 0 give
// ".Other.ini.4321.0.tmp". The writer's process id in the name is what ties a leftover to a dead
// or a live process.
std::string Temporary(const std::string& file, pid_t writer, int serial)
{
    return "." + file + "." + std::to_string(writer) + "." + std::to_string(serial) + ".tmp";
}

std::string RemoveLeftovers()
{
    const int removed = RemoveLeftoverTemporaries(SettingsFileName) + RemoveLeftoverTemporaries("KorbelloDebug.txt");
    return "removed " + std::to_string(removed);
}

TEST(FileSystemCases, LeftoversOfDeadWritersGoAndNothingElse)
{
    const pid_t dead = DeadProcessId();
    // The test's own process stands for a writer that is still running, whose temporary must stay.
    const pid_t live = ::getpid();
    // Each name misses the pattern of a removable leftover in one respect: the writer is alive,
    // the serial is missing, the leading dot is missing, a suffix follows, the file is another
    // one, or its first letter is in lower case.
    const std::vector<std::string> kept = {
        Temporary("Korbello.ini", live, 0),
        "." + std::string("Korbello.ini.") + std::to_string(dead) + ".tmp",
        "Korbello.ini." + std::to_string(dead) + ".0.tmp",
        Temporary("Korbello.ini", dead, 0) + ".bak",
        Temporary("Other.ini", dead, 0),
        Temporary("Korbello.ini", dead, 0).replace(1, 1, "k"),
    };
    SandboxSetup setup{.files = {{"Korbello.ini", OldSettings},
                                 {Temporary("Korbello.ini", dead, 0), OldSettings},
                                 {Temporary("Korbello.ini", dead, 7), NewSettings},
                                 {Temporary("KorbelloDebug.txt", dead, 2), OldLog}}};
    std::vector<std::string> listing = {Settings(OldSettings)};
    for (const std::string& name : kept) {
        setup.files.push_back({name, "x"});
        listing.push_back(ListingEntry(name, 0644, "x"));
    }
    // Vectors compare in order, and the place of most names depends on process ids known only at
    // run time.
    std::sort(listing.begin(), listing.end());

    const SandboxRun run = RunInSandbox(setup, RemoveLeftovers);
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    // Serials 0 and 7 of the settings file and serial 2 of the debug log.
    EXPECT_EQ(run.result, "removed 3");
    EXPECT_EQ(run.listing, listing);
}

TEST(FileSystemCases, AnotherUsersLeftoverStays)
{
    const pid_t dead = DeadProcessId();
    // The same form of name that the test above sees removed, so the owner, set by the false
    // below, is what keeps this file.
    const std::string theirs = Temporary("Korbello.ini", dead, 0);
    const SandboxRun run = RunInSandbox({.files = {{theirs, OldSettings, 0644, false}}}, RemoveLeftovers);
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    EXPECT_EQ(run.result, "removed 0");
    EXPECT_EQ(run.listing, std::vector<std::string>{ListingEntry(theirs, 0644, OldSettings)});
}

}  // namespace
