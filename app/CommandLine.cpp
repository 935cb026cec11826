/*
 * Answers "--help" and "--version" from constant text, so main can call it before any window
 * system is chosen. The result is optional: a value is the exit status main returns at once, and
 * an empty one lets start-up go on. Only argv[1] is compared, and exactly, so "--Help" counts as a
 * normal start.
 */
#include "app/CommandLine.h"

#include "korbello/Version.h"

#include <string_view>

namespace {

constexpr std::string_view Usage =
    "Usage: korbello [-hide]\n"
    "       korbello --help | --version\n"
    "\n"
    "A desktop audio mixer for ALSA sound cards.\n"
    "\n"
    "  -hide, /hide  start with the window minimised, or in the tray alone with\n"
    "                the tray icon on (any letter case)\n"
    "  --help        print this text and exit\n"
    "  --version     print the version and exit\n"
    "\n"
    "Only the first argument counts. The mixer keeps Korbello.ini and\n"
    "KorbelloDebug.txt in the directory it is started from.\n"
    "\n"
    "Environment:\n"
    "  KORBELLO_CTL            the ALSA control device to mix, alone (default: the\n"
    "                          card chosen in the menu, else card 0)\n"
    "  KORBELLO_VCARD_CARD     a card file from alsactl store, for the virtual card\n"
    "  KORBELLO_VCARD_CARD_ID  the card of that file to take (default: its first)\n"
    "  QT_QPA_PLATFORM         Qt's window system; under Wayland the mixer runs\n"
    "                          on X11 (XWayland) unless this is set\n"
    "\n"
    "See korbello(1).\n";

}  // namespace

std::optional<int> AnswerPrintingOption(int argc, char** argv, std::ostream& out)
{
    // An argument list may be empty or end early in a null pointer, from which no string_view can
    // be built.
    if (argc < 2 || !argv[1])
        return std::nullopt;
    const std::string_view first = argv[1];
    if (first == "--help")
        out << Usage;
    else if (first == "--version")
        out << "korbello " << std::string_view(ProgramVersion).substr(1) << '\n';  // without the "V"
    else
        return std::nullopt;
    out.flush();
    // Flushing first brings out a late write error, such as a full disk, which then gives status
    // 1.
    return out ? 0 : 1;
}
