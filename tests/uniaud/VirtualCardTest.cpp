// The virtual card as other ALSA programs see it: amixer in a second
// process, and alsa-lib's event interface that alsamixer relies on.

#include "VirtualCardFixture.h"

#include <alsa/asoundlib.h>

#include <poll.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* IfaceName(int32_t iface)
{
    // Ordered by ALSA's interface numbers, so the number is the index: 2 gives MIXER.
    static const char* const names[] = {"CARD", "HWDEP", "MIXER", "PCM", "RAWMIDI", "TIMER", "SEQUENCER"};
    return iface >= 0 && iface < 7 ? names[iface] : "?";
}

// Each search resumes one character after the last hit, so overlapping matches count too: "aa"
// occurs twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& word)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// Adds nothing to the fixture; it gives the tests below a suite name of their own.
class AmixerTest : public VirtualCardTest {};

TEST_F(AmixerTest, ContentsListsEveryControlTheBackendSees)
{
    UseDevice();
    const int32_t count = uniaud_mixer_get_ctls_number(0);
    const ToolRun run = Amixer("contents");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The loop below looks only for lines it expects, so an extra control in amixer's list would
    // show up here alone.
    EXPECT_EQ(Occurrences(run.output, "numid="), static_cast<std::size_t>(count));
    for (int32_t numid = 1; numid <= count; ++numid) {
        uniaud::snd_ctl_elem_info info{};
        ASSERT_EQ(uniaud_mixer_get_ctl_info(0, numid, &info), 0);
        std::string line = "numid=" + std::to_string(numid) + ",iface=" + IfaceName(info.id.iface) + ",name='" +
                           info.id.name + "'";
        // amixer prints the index only when it is not 0. The newline in the search then matters:
        // without it, the line of index 0 would also be found at the start of a line that goes on
        // with ",index=1".
        if (info.id.index != 0)
            line += ",index=" + std::to_string(info.id.index);
        EXPECT_NE(run.output.find(line + "\n"), std::string::npos) << line;
    }
}

TEST_F(AmixerTest, ACsetFromAnotherProcessIsSeenByTheBackend)
{
    UseDevice();
    const int32_t headphone = NumidOf("Headphone Playback Volume");
    // The start value differs from both values written below, so reading 12 and 34 proves that the
    // write arrived.
    ASSERT_EQ(uniaud_mixer_get_value(0, headphone, 0), 58);

    // One value for each channel: 12 for the first, 34 for the second.
    ToolRun run = Amixer("cset numid=" + std::to_string(headphone) + " 12,34");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(uniaud_mixer_get_value(0, headphone, 0), 12);
    EXPECT_EQ(uniaud_mixer_get_value(0, headphone, 1), 34);

    run = Amixer("cset name='Master Playback Switch' off");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(uniaud_mixer_get_value(0, NumidOf("Master Playback Switch"), 0), 0);
}

TEST_F(AmixerTest, APutValueIsSeenByCget)
{
    UseDevice();
    const int32_t pcm = NumidOf("PCM Playback Volume");
    // Writes the second value only; the first must keep its 170 in the output below.
    ASSERT_EQ(uniaud_mixer_put_value(0, pcm, 99, 1), 0);
    const ToolRun run = Amixer("cget numid=" + std::to_string(pcm));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The colon and space pick the line of current values, as amixer's description line has
    // "values=" with the number of values. The newline rules out a third value.
    EXPECT_NE(run.output.find(": values=170,99\n"), std::string::npos) << run.output;
}

TEST_F(AmixerTest, FaultsReachOtherProgramsToo)
{
    // The fault is an argument in the device name, so it holds for this one run. No backend is
    // installed in this test: amixer alone meets the faults.
    ToolRun run = Amixer("cset numid=1 5", "korbello:FAIL_WRITES=1");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("Input/output error"), std::string::npos) << run.output;

    Vanish();
    // Runs without the fault argument, so the failure comes from the marker file.
    run = Amixer("contents");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("No such device"), std::string::npos) << run.output;
}

// Closes the handle also when a failed ASSERT leaves the test early.
struct CtlCloser {
    void operator()(snd_ctl_t* ctl) const { snd_ctl_close(ctl); }
};

// Sets both channels of Master through a handle: 1 when the value changed.
int WriteMaster(snd_ctl_t* ctl, long value)
{
    snd_ctl_elem_value_t* raw = nullptr;
    // Zeroed memory in this function's own stack frame: nothing to free, and the pointer must not
    // leave the function.
    snd_ctl_elem_value_alloca(&raw);
    snd_ctl_elem_value_set_numid(raw, 1);
    snd_ctl_elem_value_set_integer(raw, 0, value);
    snd_ctl_elem_value_set_integer(raw, 1, value);
    // Writing the value already held returns 0 and a failure is negative, so a caller expecting 1
    // must pass a new value.
    return snd_ctl_elem_write(ctl, raw);
}

TEST_F(VirtualCardTest, AWriteElsewhereWakesAnEventReader)
{
    snd_ctl_t* raw = nullptr;
    // Non-blocking, so that reading an empty queue returns -EAGAIN instead of waiting.
    ASSERT_EQ(snd_ctl_open(&raw, "korbello", SND_CTL_NONBLOCK), 0);
    std::unique_ptr<snd_ctl_t, CtlCloser> ctl(raw);
    // Subscribed before amixer runs: a handle is not told of changes made before it subscribed.
    ASSERT_EQ(snd_ctl_subscribe_events(ctl.get(), 1), 0);
    std::vector<pollfd> fds(static_cast<std::size_t>(snd_ctl_poll_descriptors_count(ctl.get())));
    ASSERT_EQ(fds.size(), 1u);
    snd_ctl_poll_descriptors(ctl.get(), fds.data(), 1);

    const ToolRun run = Amixer("cset name='CD Playback Volume' 7");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // Ten seconds is only the upper limit; poll returns as soon as the event is there.
    ASSERT_EQ(poll(fds.data(), 1, 10000), 1) << "no wake-up";
    snd_ctl_event_t* event = nullptr;
    ASSERT_EQ(snd_ctl_event_malloc(&event), 0);
    std::unique_ptr<snd_ctl_event_t, decltype(&snd_ctl_event_free)> owned(event, snd_ctl_event_free);
    ASSERT_EQ(snd_ctl_read(ctl.get(), event), 1);
    EXPECT_EQ(snd_ctl_event_get_type(event), SND_CTL_EVENT_ELEM);
    EXPECT_STREQ(snd_ctl_event_elem_get_name(event), "CD Playback Volume");
    // Compared as a whole, so an event that also reported changed info or a new control would
    // fail.
    EXPECT_EQ(snd_ctl_event_elem_get_mask(event), SND_CTL_EVENT_MASK_VALUE);
    // One write, one event.
    EXPECT_EQ(snd_ctl_read(ctl.get(), event), -EAGAIN);
}

// A handle subscribed to events, with its one descriptor.
class EventReader {
public:
    // EXPECT throughout, because ASSERT returns from the function and does not compile in a
    // constructor.
    EventReader()
    {
        snd_ctl_t* raw = nullptr;
        EXPECT_EQ(snd_ctl_open(&raw, "korbello", SND_CTL_NONBLOCK), 0);
        ctl.reset(raw);
        EXPECT_EQ(snd_ctl_subscribe_events(raw, 1), 0);
        EXPECT_EQ(snd_ctl_poll_descriptors(raw, &fd, 1), 1);
        snd_ctl_event_t* raw_event = nullptr;
        EXPECT_EQ(snd_ctl_event_malloc(&raw_event), 0);
        event.reset(raw_event);
    }

    // The descriptor's events once it woke, 0 when it stayed quiet.
    unsigned short Wait(int milliseconds)
    {
        if (poll(&fd, 1, milliseconds) != 1)
            return 0;
        // The handle translates what poll reported, since a plugin's descriptor may signal in its
        // own way; tests compare the translated events.
        unsigned short revents = 0;
        EXPECT_EQ(snd_ctl_poll_descriptors_revents(ctl.get(), &fd, 1, &revents), 0);
        return revents;
    }

    int ReadMaster(long& value)
    {
        snd_ctl_elem_value_t* raw = nullptr;
        snd_ctl_elem_value_alloca(&raw);
        snd_ctl_elem_value_set_numid(raw, 1);
        const int err = snd_ctl_elem_read(ctl.get(), raw);
        // Set even when the read failed, so look at the result before using the value.
        value = snd_ctl_elem_value_get_integer(raw, 0);
        return err;
    }

    std::unique_ptr<snd_ctl_t, CtlCloser> ctl;
    // A function pointer as deleter has no usable default, so it is named here while the event is
    // still null.
    std::unique_ptr<snd_ctl_event_t, decltype(&snd_ctl_event_free)> event{nullptr, snd_ctl_event_free};
    // Belongs to the handle, which closes it.
    pollfd fd{};
};

// A handle hears of every change, whoever made it: itself, another handle
// of the same program, or another program.
TEST_F(VirtualCardTest, EveryWriteWakesAnEventReader)
{
    EventReader reader;
    EventReader other;
    // An ASSERT that fails in one of these lambdas leaves only the lambda; the loop below still
    // goes on to its waits.
    const struct {
        const char* writer;
        std::function<void(long)> write;
    } writers[] = {
        {"the same handle", [&](long v) { ASSERT_EQ(WriteMaster(reader.ctl.get(), v), 1); }},
        {"another handle", [&](long v) { ASSERT_EQ(WriteMaster(other.ctl.get(), v), 1); }},
        {"amixer", [&](long v) { ASSERT_EQ(Amixer("cset numid=1 " + std::to_string(v)).exitCode, 0); }},
    };
    // The writers set 11, 12 and 13: a new value each time, as a repeated one would be no change.
    long value = 10;
    for (const auto& w : writers) {
        SCOPED_TRACE(w.writer);
        w.write(++value);
        EXPECT_EQ(reader.Wait(10000), POLLIN);
        ASSERT_EQ(snd_ctl_read(reader.ctl.get(), reader.event.get()), 1);
        EXPECT_EQ(snd_ctl_event_elem_get_numid(reader.event.get()), 1u);
        // The one event has been read, so the queue must be empty; the wait of 0 ms then checks
        // that reading it also quieted the descriptor.
        EXPECT_EQ(snd_ctl_read(reader.ctl.get(), reader.event.get()), -EAGAIN);
        EXPECT_EQ(reader.Wait(0), 0) << "woke without a change";
    }
}

// As an unplugged card's does, the descriptor of a card that vanished
// wakes with an error and a hang-up, and every call on the handle fails
// from then on; once the card is back, the handle answers again.
TEST_F(VirtualCardTest, AVanishWakesTheDescriptorWithAnErrorAndAHangUp)
{
    EventReader reader;
    long value = 0;
    // Succeeds first, so that the failures below are the vanished card's doing.
    ASSERT_EQ(reader.ReadMaster(value), 0);
    Vanish();
    // An exact match: POLLIN beside the two would fail.
    EXPECT_EQ(reader.Wait(10000), POLLERR | POLLHUP);
    EXPECT_EQ(reader.ReadMaster(value), -ENODEV);
    EXPECT_EQ(snd_ctl_read(reader.ctl.get(), reader.event.get()), -ENODEV);

    Reappear();
    // Passes when the descriptor stays quiet for ten seconds, and also when it wakes but
    // translates to no events.
    EXPECT_EQ(reader.Wait(10000), 0);
    EXPECT_EQ(reader.ReadMaster(value), 0);
}

}  // namespace
