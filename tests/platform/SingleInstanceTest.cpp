// One owner per key: a second claim of the key fails and reaches the owner,
// which comes forward; another key is owned apart; a key whose owner went is
// free again. The mixer's key: the settings file by its real path, and the
// device.

#include "platform/SingleInstance.h"
#include "TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// A key of this test run alone, so that parallel runs do not meet.
std::string Key(const std::string& name)
{
    return "single-instance-test/" + std::to_string(getpid()) + "/" + name;
}

// Runs the event loop until raised() or a second has passed.
bool WaitFor(const int& raised, int expected)
{
    QElapsedTimer timer;
    timer.start();
    while (raised < expected && timer.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return raised == expected;
}

TEST(SingleInstance, ASecondClaimReachesTheOwnerWhichComesForward)
{
    SingleInstance owner(Key("a"));
    ASSERT_TRUE(owner.Owned());
    int raised = 0;
    owner.SetOnRaise([&raised] { ++raised; });

    SingleInstance second(Key("a"));
    EXPECT_FALSE(second.Owned());
    EXPECT_TRUE(second.AskOwnerToRaise());
    EXPECT_TRUE(second.AskOwnerToRaise());
    EXPECT_TRUE(WaitFor(raised, 2));
}

TEST(SingleInstance, AnotherKeyIsOwnedApartAndAFreedKeyIsFreeAgain)
{
    auto first = std::make_unique<SingleInstance>(Key("b"));
    SingleInstance other(Key("c"));
    EXPECT_TRUE(first->Owned());
    EXPECT_TRUE(other.Owned());
    first.reset();
    SingleInstance next(Key("b"));
    EXPECT_TRUE(next.Owned());
}

// The owner ended between the claim and the request: the later start is
// told so, and may go on with a window of its own.
TEST(SingleInstance, AnOwnerThatWentCannotBeAsked)
{
    auto owner = std::make_unique<SingleInstance>(Key("e"));
    SingleInstance second(Key("e"));
    ASSERT_FALSE(second.Owned());
    owner.reset();
    EXPECT_FALSE(second.AskOwnerToRaise());
}

class MixerInstanceKeyTest : public TempDirTest {};

TEST_F(MixerInstanceKeyTest, IsTheSettingsFilesRealPathAndTheDevice)
{
    const std::string directory = dir_.Path();
    std::filesystem::create_directory(directory + "/real");
    std::filesystem::create_directory_symlink(directory + "/real", directory + "/link");
    const std::string real = MixerInstanceKey(directory + "/real/Korbello.ini", "");
    EXPECT_EQ(MixerInstanceKey(directory + "/link/Korbello.ini", ""), real) << "the same file by a link";
    EXPECT_EQ(MixerInstanceKey(directory + "/real/../real/Korbello.ini", ""), real);
    EXPECT_NE(MixerInstanceKey(directory + "/real/Korbello.ini", "hw:1"), real) << "another device";
    EXPECT_NE(MixerInstanceKey(directory + "/Korbello.ini", ""), real) << "another directory";

    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(directory + "/link");
    EXPECT_EQ(MixerInstanceKey("Korbello.ini", ""), real) << "relative to the directory it starts in";
    std::filesystem::current_path(before);
}

}  // namespace
