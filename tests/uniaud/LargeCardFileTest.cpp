// A card far larger than any real one, in the form alsactl writes: the
// reader takes it whole (its limits count words per block, where the
// parser's cost lies, so that a file may grow with its controls).

#include "VirtualCardFixture.h"

#include <fstream>
#include <string>

namespace {

// `controls` mono volumes, numids 1 to `controls`, each at 50 of 0 - 100.
std::string CardOfVolumes(int controls)
{
    std::string text = "state.Large {\n";
    for (int numid = 1; numid <= controls; ++numid)
        text += "\tcontrol." + std::to_string(numid) + " {\n\t\tiface MIXER\n\t\tname 'Channel " + std::to_string(numid) +
                " Playback Volume'\n\t\tvalue 50\n\t\tcomment {\n\t\t\taccess 'read write'\n\t\t\ttype INTEGER\n"
                "\t\t\tcount 1\n\t\t\trange '0 - 100'\n\t\t}\n\t}\n";
    return text + "}\n";
}

TEST_F(VirtualCardTest, ACardOfFourThousandVolumesOpensWhole)
{
    constexpr int Controls = 4096;  // 69,632 words, 8,192 of them in the block of controls
    const std::string path = directory.PathOf("large.state");
    std::ofstream(path) << CardOfVolumes(Controls);
    UseCardFile(path);
    UseDevice();
    ASSERT_EQ(uniaud_mixer_get_ctls_number(0), Controls);
    EXPECT_EQ(uniaud_mixer_get_value(0, Controls, 0), 50);
    EXPECT_EQ(NumidOf("Channel 4096 Playback Volume"), Controls);
}

TEST_F(VirtualCardTest, OneControlMoreThanTheBlockHoldsIsRefused)
{
    const std::string path = directory.PathOf("larger.state");
    std::ofstream(path) << CardOfVolumes(4097);
    UseCardFile(path);
    const ToolRun run = Amixer("contents");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("more than 8192 words in one block"), std::string::npos) << run.output;
}

}  // namespace
