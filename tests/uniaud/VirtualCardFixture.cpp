/*
 * Drives the virtual card from two sides: in this process through the uniaud calls, and through
 * amixer run as a child process. Both are given the same state file, card file and card id, this
 * process by its environment and amixer by its command line. SetUp has to come first, since the
 * state path it sets is used by the helpers.
 */
#include "VirtualCardFixture.h"

#include "uniaud/AlsaBackend.h"
#include "uniaud/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <poll.h>
#include <sys/wait.h>

namespace {

// amixer is not sanitized; in a sanitizer build it needs the plain plugin,
// while this process loads the sanitized one.
const std::string InProcessConfig = "/usr/share/alsa/alsa.conf:" KORBELLO_VCARD_INPROCESS_CONF;
const std::string ToolConfig = "/usr/share/alsa/alsa.conf:" KORBELLO_VCARD_TOOL_CONF;

// Makes one shell word of any text: a'b becomes 'a'\''b', closing the quotes around an escaped
// one.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

void VirtualCardTest::SetUp()
{
    ASSERT_FALSE(directory.Path().empty()) << "no temporary directory";
    statePath = directory.PathOf("card.state");
    setenv("ALSA_CONFIG_PATH", InProcessConfig.c_str(), 1);
    setenv("KORBELLO_VCARD_STATE", statePath.c_str(), 1);
    uniaud::SetAlsaErrorSink(nullptr);
}

// ALSA_CONFIG_PATH may stay, as SetUp overwrites it.
void VirtualCardTest::TearDown()
{
    uniaud::InstallBackend(nullptr);
    unsetenv("KORBELLO_CTL");
    unsetenv("KORBELLO_VCARD_STATE");
    unsetenv("KORBELLO_VCARD_CARD");
    unsetenv("KORBELLO_VCARD_CARD_ID");
}

void VirtualCardTest::UseCardFile(const std::string& path, const std::string& id)
{
    cardFile = path;
    cardId = id;
    setenv("KORBELLO_VCARD_CARD", path.c_str(), 1);
    setenv("KORBELLO_VCARD_CARD_ID", id.c_str(), 1);
}

void VirtualCardTest::UseDevice(const std::string& device)
{
    setenv("KORBELLO_CTL", device.c_str(), 1);
    uniaud::InstallBackend(uniaud::MakeAlsaBackend());
}

// Relies on numids running from 1 to the count without gaps. A miss fails the test but lets it run
// on with -1.
int32_t VirtualCardTest::NumidOf(const std::string& name, uint32_t index)
{
    const int32_t count = uniaud_mixer_get_ctls_number(0);
    for (int32_t numid = 1; numid <= count; ++numid) {
        uniaud::snd_ctl_elem_info info{};
        if (uniaud_mixer_get_ctl_info(0, numid, &info) == 0 && info.id.name == name && info.id.index == index)
            return numid;
    }
    ADD_FAILURE() << "no control " << name << " index " << index;
    return -1;
}

void VirtualCardTest::Vanish()
{
    std::ofstream(statePath + ".vanished").put('\n');
}

void VirtualCardTest::VanishNoticed()
{
    // The descriptor is taken before the card vanishes, so that poll watches the device while it
    // goes; the wait ends after 10 seconds.
    pollfd fd{};
    ASSERT_EQ(uniaud_mixer_poll_descriptors(0, &fd, 1), 1);
    Vanish();
    ASSERT_EQ(poll(&fd, 1, 10000), 1) << "the descriptor did not wake";
    EXPECT_EQ(uniaud_mixer_query_events(0), -EIO) << "an error or a hang-up";
}

void VirtualCardTest::Reappear()
{
    std::filesystem::remove(statePath + ".vanished");
}

// `arguments` reaches the shell unquoted and is split there, so callers quote names with spaces
// themselves.
ToolRun VirtualCardTest::Amixer(const std::string& arguments, const std::string& device)
{
    const std::string command = "ALSA_CONFIG_PATH=" + Quoted(ToolConfig) + " KORBELLO_VCARD_STATE=" +
                                Quoted(statePath) + " KORBELLO_VCARD_CARD=" + Quoted(cardFile) +
                                " KORBELLO_VCARD_CARD_ID=" + Quoted(cardId) + " amixer -D " + Quoted(device) + " " + arguments;
    return RunCommand(command);
}

ToolRun RunCommand(const std::string& commandLine)
{
    const std::string command = commandLine + " 2>&1";
    ToolRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char chunk[4096];
    // Reads to the end before pclose, or a child with much output could block or die on the pipe.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        run.output.append(chunk, got);
    const int status = pclose(pipe);
    // A command ended by a signal gives -1, as does a failed popen.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
