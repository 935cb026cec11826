// The notice's line on why there are no strips.

#include "mixer/NoticeReason.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cerrno>

namespace {

struct ReasonCase {
    const char* what;
    const char* alsaMessage;  // empty: none
    int32_t count;
    const char* reason;
};

// The text of the ALSA message counts before the error number: the first two cases share -EINVAL
// and differ only in what ALSA said. The path /home/u/cards/my.state shrinks to my.state, and the
// prefix up to "korbello:" falls away. Without a message the number decides, and a count above
// zero gives an empty reason whatever ALSA complained of.
const ReasonCase ReasonCases[] = {
    {"the virtual card refused its file",
     "ALSA lib CardFile.cpp:395:(Report) korbello: card file /home/u/cards/my.state, state.PCH, control.12 "
     "('Master Playback Volume'): range '0 - x' does not parse",
     -EINVAL, "card file my.state, state.PCH, control.12 ('Master Playback Volume'): range '0 - x' does not parse"},
    {"no such card number", "ALSA lib confmisc.c:165:(snd_config_get_card) Cannot get card index for 99", -EINVAL,
     "no such device: hw:99"},
    {"no such device name", "ALSA lib control.c:1528:(snd_ctl_open_noupdate) Invalid CTL nowhere", -ENOENT,
     "no such device: hw:99"},
    {"a device that went", "", -ENODEV, "no such device: hw:99"},
    {"another failure", "", -EBUSY, "hw:99: Device or resource busy"},
    {"no controls", "", 0, "The card has no controls."},
    {"a card that opens", "ALSA lib x.c:1:(f) korbello: card file a.state: holds no state block", 24, ""},
};

void PrintTo(const ReasonCase& c, std::ostream* os)
{
    *os << c.what;
}

class NoticeReasonCases : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(NoticeReasonCases, SaysWhyInOneLine)
{
    const ReasonCase& c = GetParam();
    NoticeReason reason;
    // An empty message stands for ALSA having said nothing, so the call is left out rather than
    // made with "".
    if (*c.alsaMessage)
        reason.AlsaMessage(c.alsaMessage);
    // The message has to come first: this call closes the open and settles the reason from what
    // was heard before it.
    reason.ControlCountRead(c.count, "hw:99");
    EXPECT_EQ(reason.Text(), c.reason);
}

INSTANTIATE_TEST_SUITE_P(Reasons, NoticeReasonCases, ::testing::ValuesIn(ReasonCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// A complaint of an earlier open is not the reason of a later one.
TEST(NoticeReason, EachCountStartsAfresh)
{
    NoticeReason reason;
    reason.AlsaMessage("korbello: card file a.state: holds no state block");
    reason.ControlCountRead(-EINVAL, "korbello");
    EXPECT_EQ(reason.Text(), "card file a.state: holds no state block");
    // A count that succeeds clears the reason and the complaint behind it.
    reason.ControlCountRead(8, "korbello");
    EXPECT_EQ(reason.Text(), "");
    reason.ControlCountRead(-ENODEV, "korbello");
    EXPECT_EQ(reason.Text(), "no such device: korbello");
    reason.AlsaMessage("ALSA lib confmisc.c:165:(snd_config_get_card) Cannot get card index for 99");
    reason.ControlCountRead(-EINVAL, "hw:99");
    // The first of the two counts used up the message, so this one falls back to the system's text
    // for EINVAL.
    reason.ControlCountRead(-EINVAL, "hw:0");
    EXPECT_EQ(reason.Text(), "hw:0: Invalid argument");
}

}  // namespace
