/*
 * Turns alsa-lib's messages and the count of controls into the one line the notice shows. Messages
 * only collect hints: the first complaint of the card and a flag for a missing device. The count
 * then settles the text and drops the hints, so messages must come before the count they explain.
 */
#include "mixer/NoticeReason.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr std::string_view CardPrefix = "korbello: ";

// "card file /home/u/cards/x.state, state.X, ...": the file's name says
// enough and keeps the notice narrow.
std::string WithoutFolder(std::string words)
{
    const std::string::size_type file = words.find(" file /");
    if (file == std::string::npos)
        return words;
    const std::string::size_type start = file + 6;
    const std::string::size_type end = words.find_first_of(",:", start);
    // The slash at start itself matches, so one is found even for a file in the root folder. In
    // "card file /home/u/x.state, state.X" positions 10 to 17 go, which leaves "card file x.state,
    // state.X".
    const std::string::size_type slash = words.rfind('/', end == std::string::npos ? words.size() : end);
    return words.erase(start, slash + 1 - start);
}

std::string Filled(std::string pattern, const std::string& device)
{
    const std::string::size_type at = pattern.find("%1");
    return at == std::string::npos ? pattern : pattern.replace(at, 2, device);
}

}  // namespace

void NoticeReason::AlsaMessage(const std::string& text)
{
    // alsa-lib's words for a card number or device name that names nothing
    // ("hw:99" is refused as an invalid argument).
    for (const char* missing : {"Cannot get card index", "cannot find card", "Invalid CTL", "Unknown CTL"}) {
        if (text.find(missing) != std::string::npos)
            deviceMissing_ = true;
    }
    const std::string::size_type at = text.find(CardPrefix);
    if (at != std::string::npos && cardWords_.empty())
        cardWords_ = WithoutFolder(text.substr(at + CardPrefix.size()));
}

void NoticeReason::ControlCountRead(int32_t count, const std::string& device)
{
    // Emptied first, so that only the two branches with the program's own reasons leave a pattern.
    ownPattern_ = "";
    device_ = device;
    if (count > 0)
        text_.clear();
    else if (count == 0)
        text_ = ownPattern_ = NoControlsReason;
    else if (!cardWords_.empty())
        text_ = cardWords_;
    else if (deviceMissing_ || count == -ENODEV || count == -ENOENT || count == -ENXIO)
        text_ = Filled(ownPattern_ = NoSuchDeviceReason, device);
    else
        text_ = device + ": " + std::strerror(-count);
    cardWords_.clear();
    deviceMissing_ = false;
}
