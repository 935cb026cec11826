// The test double and the dispatch of the nine calls.

#include "FakeBackend.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace {

using uniaud::Call;
using uniaud::CallRecord;
using uniaud::FakeBackend;

TEST(Dispatch, WithoutABackendEveryCallFailsWithNoDevice)
{
    // The installed backend is global state shared by all tests, so it is cleared explicitly here
    // rather than relying on which test ran before.
    uniaud::InstallBackend(nullptr);
    uniaud::snd_ctl_card_info card{};
    uniaud::snd_ctl_elem_info info{};
    uniaud::snd_ctl_elem_value value{};
    EXPECT_EQ(uniaud_get_version(), -ENODEV);
    EXPECT_EQ(uniaud_get_cards(), -ENODEV);
    EXPECT_EQ(uniaud_get_card_info(0, &card), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_ctls_number(0), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_ctl_list(0), nullptr);
    EXPECT_EQ(uniaud_mixer_get_ctl_info(0, 1, &info), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_ctl_val(0, 1, &value), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), -ENODEV);
    EXPECT_EQ(uniaud_mixer_put_value(0, 1, 0, 0), -ENODEV);
    int32_t read = 0;
    EXPECT_EQ(uniaud_mixer_read_value(0, 1, 0, &read), -ENODEV);
    EXPECT_EQ(uniaud_card_gone(0), 0) << "no driver is no card that went";
    EXPECT_EQ(uniaud_card_reopen(0), -ENODEV);
    // The answer is an empty string and not a null pointer; EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(uniaud_card_device(0), "");
}

// Installs a fresh FakeBackend for each test, so controls, failures and recorded calls never carry
// over. The tests act through the uniaud_ functions and use the pointer to script the double and
// to inspect it.
class FakeBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<FakeBackend>();
        // The plain pointer has to be taken before the move, which leaves owned empty.
        // InstallBackend then has the ownership, and fake must not be used once TearDown has
        // replaced the backend.
        fake = owned.get();
        uniaud::InstallBackend(std::move(owned));
    }
    void TearDown() override { uniaud::InstallBackend(nullptr); }

    FakeBackend* fake = nullptr;
};

TEST_F(FakeBackendTest, NullRecordsAreRefusedBeforeTheBackend)
{
    EXPECT_EQ(uniaud_get_card_info(0, nullptr), -EINVAL);
    EXPECT_EQ(uniaud_mixer_get_ctl_info(0, 1, nullptr), -EINVAL);
    EXPECT_EQ(uniaud_mixer_get_ctl_val(0, 1, nullptr), -EINVAL);
    // An empty record shows that the dispatch layer itself refused the null pointers: a call that
    // reached the double would have been recorded, even a failing one.
    EXPECT_TRUE(fake->calls.empty());
}

TEST_F(FakeBackendTest, ReadValueAnswersTheStatusAndTheValueApart)
{
    const int32_t numid = fake->Add({.name = "PCM Playback Volume", .min = -10239, .max = 400, .values = {-1994}});
    int32_t value = 7;
    EXPECT_EQ(uniaud_mixer_read_value(0, numid, 0, &value), 0);
    EXPECT_EQ(value, -1994);
    EXPECT_EQ(fake->calls, (std::vector<CallRecord>{{Call::ReadValue, 0, numid, 0, 0}}));

    // Set back to 7 so that a write by either failing read below would show. The first asks for
    // value index 1 of a control that has one value, the second meets an injected error.
    value = 7;
    EXPECT_EQ(uniaud_mixer_read_value(0, numid, 1, &value), -EINVAL);
    fake->Fail(Call::ReadValue, -EIO, numid);
    EXPECT_EQ(uniaud_mixer_read_value(0, numid, 0, &value), -EIO);
    EXPECT_EQ(value, 7) << "a failed read leaves the value alone";
}

TEST_F(FakeBackendTest, AControlWithoutWriteAccessRefusesWrites)
{
    const int32_t numid = fake->Add({.name = "Master HW Playback Volume", .values = {20},
                                     .access = uniaud::ElemAccessRead});
    uniaud::snd_ctl_elem_info info{};
    ASSERT_EQ(uniaud_mixer_get_ctl_info(0, numid, &info), 0);
    EXPECT_EQ(info.access, uniaud::ElemAccessRead);
    EXPECT_EQ(uniaud_mixer_put_value(0, numid, 5, 0), -EPERM);
    // ValueOf looks into the double directly, without a dispatched call, and so confirms that the
    // refused write of 5 left the 20 in place.
    EXPECT_EQ(fake->ValueOf(numid, 0), 20);
}

TEST_F(FakeBackendTest, ControlsAreNumberedInTableOrderWithTheirValues)
{
    fake->Add({.name = "Master Playback Volume", .max = 87, .values = {40}});
    const int32_t numid = fake->Add({.name = "Line Playback Volume", .device = 1, .subdevice = 2, .index = 3,
                                     .count = 2, .values = {5, 6}});
    ASSERT_EQ(numid, 2);
    ASSERT_EQ(uniaud_mixer_get_ctls_number(0), 2);

    uniaud::snd_ctl_elem_info info{};
    ASSERT_EQ(uniaud_mixer_get_ctl_info(0, 2, &info), 0);
    EXPECT_STREQ(info.id.name, "Line Playback Volume");
    EXPECT_EQ(info.count, 2u);
    // No maximum was given for this control, so 31 is the double's default; the 87 belongs to the
    // first control.
    EXPECT_EQ(info.value.integer.max, 31);

    uniaud::snd_ctl_elem_value value{};
    ASSERT_EQ(uniaud_mixer_get_ctl_val(0, 2, &value), 0);
    EXPECT_EQ(value.id.numid, 2u);
    EXPECT_EQ(value.id.device, info.id.device);
    EXPECT_EQ(value.id.subdevice, info.id.subdevice);
    EXPECT_EQ(value.id.index, 3u);
    EXPECT_EQ(value.value.integer[0], 5);
    EXPECT_EQ(value.value.integer[1], 6);

    // The arguments are card, numid, value and value index: 9 goes to the second value, and the
    // first still reads 5 below.
    EXPECT_EQ(uniaud_mixer_put_value(0, 2, 9, 1), 0);
    EXPECT_EQ(fake->ValueOf(2, 1), 9);
    EXPECT_EQ(uniaud_mixer_get_value(0, 2, 0), 5);
    // The two errors differ: a value index past the control's count gives -EINVAL, while a numid
    // past the last control gives -ENOENT. The write after them fails because control 1 has a
    // single value.
    EXPECT_EQ(uniaud_mixer_get_value(0, 2, 2), -EINVAL);
    EXPECT_EQ(uniaud_mixer_get_value(0, 3, 0), -ENOENT);
    EXPECT_EQ(uniaud_mixer_put_value(0, 1, 1, 1), -EINVAL);
}

TEST_F(FakeBackendTest, TheLatestFailureThatAppliesWins)
{
    fake->Add({.name = "A", .values = {}});
    fake->Add({.name = "B", .values = {}});
    // A failure injected without a numid applies to every control. For control 2 both failures
    // match, and the one added later decides.
    fake->Fail(Call::GetValue, -5);
    fake->Fail(Call::GetValue, -22, 2);
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), -5);
    EXPECT_EQ(uniaud_mixer_get_value(0, 2, 0), -22);

    // Added last, the general failure now beats the one specific to control 2, so it is the order
    // of injection that counts and not how narrow the match is.
    fake->Fail(Call::GetValue, -16);
    EXPECT_EQ(uniaud_mixer_get_value(0, 2, 0), -16);
    EXPECT_EQ(uniaud_mixer_put_value(0, 2, 1, 0), 0) << "other calls unaffected";

    fake->ClearFailures();
    // The 1 is what the successful write above stored, now readable again with the failures
    // cleared.
    EXPECT_EQ(uniaud_mixer_get_value(0, 2, 0), 1);
}

TEST_F(FakeBackendTest, AFailingListIsNull)
{
    // No control has been added, so an empty list is still a non-null pointer; null is kept for
    // failure.
    EXPECT_NE(uniaud_mixer_get_ctl_list(0), nullptr);
    fake->Fail(Call::GetControlList, -19);
    EXPECT_EQ(uniaud_mixer_get_ctl_list(0), nullptr);
}

TEST_F(FakeBackendTest, EveryCallIsRecordedInOrder)
{
    fake->Add({.name = "A", .count = 2, .values = {}});
    uniaud_mixer_put_value(0, 1, 7, 1);
    uniaud_mixer_get_value(0, 1, 0);
    uniaud_mixer_put_value(0, 1, 8, 0);

    // The fields of a record follow the arguments: call, card, numid, value, index. A read has no
    // value to pass, so its record below carries 0 there.
    const std::vector<CallRecord> puts = {{Call::PutValue, 0, 1, 7, 1}, {Call::PutValue, 0, 1, 8, 0}};
    EXPECT_EQ(fake->CallsOf(Call::PutValue), puts);
    ASSERT_EQ(fake->calls.size(), 3u);
    EXPECT_EQ(fake->calls[1], (CallRecord{Call::GetValue, 0, 1, 0, 0}));
}

// The test double reports no change events unless a test scripts them, so
// that every read-back pass on it reads everything.
TEST_F(FakeBackendTest, TheEventQueryCannotTellUnlessScripted)
{
    EXPECT_EQ(uniaud_mixer_query_events(0), -ENOSYS);
    fake->eventAnswer = 0;
    EXPECT_EQ(uniaud_mixer_query_events(0), 0);
    EXPECT_EQ(uniaud_mixer_query_events(1), -ENODEV) << "no such card";
    // The query for the card that does not exist is counted as well: calls are recorded even when
    // they are refused.
    EXPECT_EQ(fake->CallsOf(Call::QueryEvents).size(), 3u);
}

TEST_F(FakeBackendTest, AnUnpluggedCardIsGoneUntilAReopenFindsItBack)
{
    fake->Add({.name = "A", .values = {4}});
    EXPECT_EQ(uniaud_card_gone(0), 0);
    // Changing present only alters what the next call to the card will find. The gone state is set
    // by that call, here the read of control 1, and from then on the card's calls fail until a
    // reopen succeeds.
    fake->present = false;
    EXPECT_EQ(uniaud_card_gone(0), 0) << "nothing has asked the card yet";
    uniaud::snd_ctl_card_info card{};
    uniaud::snd_ctl_elem_info info{};
    uniaud::snd_ctl_elem_value value{};
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), -ENODEV);
    EXPECT_EQ(uniaud_card_gone(0), 1);
    EXPECT_EQ(uniaud_get_card_info(0, &card), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_ctls_number(0), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_ctl_list(0), nullptr);
    EXPECT_EQ(uniaud_mixer_get_ctl_info(0, 1, &info), -ENODEV);
    EXPECT_EQ(uniaud_mixer_get_ctl_val(0, 1, &value), -ENODEV);
    EXPECT_EQ(uniaud_mixer_put_value(0, 1, 5, 0), -ENODEV);
    EXPECT_EQ(fake->ValueOf(1, 0), 4);
    // The driver itself is still there.
    EXPECT_EQ(uniaud_get_version(), 109);
    EXPECT_EQ(uniaud_get_cards(), 1);

    EXPECT_EQ(uniaud_card_reopen(0), -ENODEV);
    EXPECT_EQ(uniaud_card_gone(0), 1);
    // Plugging the card back in is not enough: the gone state outlasts it, and only the reopen
    // clears it.
    fake->present = true;
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), -ENODEV) << "the old handle stays dead";
    EXPECT_EQ(uniaud_card_reopen(0), 0);
    EXPECT_EQ(uniaud_card_gone(0), 0);
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), 4);
    // Both attempts are recorded, the failed one and the successful one; the fields not given here
    // keep their defaults.
    const std::vector<CallRecord> reopens = {{Call::ReopenCard, 0}, {Call::ReopenCard, 0}};
    EXPECT_EQ(fake->CallsOf(Call::ReopenCard), reopens);
}

TEST_F(FakeBackendTest, OnlyAnInjectedNoDeviceMakesTheCardGone)
{
    fake->Add({.name = "A", .values = {1}});
    fake->Add({.name = "B", .values = {2}});
    // Any other error, such as this -5, is a failure of the one call and leaves the card present.
    fake->Fail(Call::GetValue, -5, 1);
    EXPECT_EQ(uniaud_mixer_get_value(0, 1, 0), -5);
    EXPECT_EQ(uniaud_card_gone(0), 0);
    fake->Fail(Call::PutValue, -ENODEV, 2);
    EXPECT_EQ(uniaud_mixer_put_value(0, 2, 3, 0), -ENODEV);
    EXPECT_EQ(uniaud_card_gone(0), 1);
    // The only failure injected for GetValue is on control 1, so this -ENODEV comes from the gone
    // state, which covers the whole card and not just the control that reported it.
    EXPECT_EQ(uniaud_mixer_get_value(0, 2, 0), -ENODEV);

    // Clearing the failures does not bring the card back; it still takes a reopen that succeeds.
    fake->ClearFailures();
    fake->Fail(Call::ReopenCard, -EBUSY);
    EXPECT_EQ(uniaud_card_reopen(0), -EBUSY);
    EXPECT_EQ(uniaud_card_gone(0), 1) << "a failed reopen, whatever its code, leaves the card gone";
    fake->ClearFailures();
    EXPECT_EQ(uniaud_card_reopen(0), 0);
    // Still 2: the write of 3 that met the injected error changed nothing.
    EXPECT_EQ(uniaud_mixer_get_value(0, 2, 0), 2);
}

TEST_F(FakeBackendTest, TheDeviceIsNamedForEveryCardThereIs)
{
    fake->device = "hw:3";
    EXPECT_STREQ(uniaud_card_device(0), "hw:3");
    EXPECT_STREQ(uniaud_card_device(1), "");
    EXPECT_STREQ(uniaud_card_device(-1), "");
    // A card number that was never there does not count as gone, yet it cannot be reopened either.
    EXPECT_EQ(uniaud_card_gone(1), 0);
    EXPECT_EQ(uniaud_card_reopen(1), -ENODEV);
}

TEST_F(FakeBackendTest, CardInformationCarriesTheCardNumber)
{
    // A second entry makes a second card. Its data is a copy of the first, so the name is the same
    // and the number tells the two apart; card 2 is then the first one past the end.
    fake->cardInfos.push_back(fake->cardInfos[0]);
    uniaud::snd_ctl_card_info info{};
    ASSERT_EQ(uniaud_get_cards(), 2);
    ASSERT_EQ(uniaud_get_card_info(1, &info), 0);
    EXPECT_EQ(info.card, 1);
    EXPECT_STREQ(info.name, "Fake Card");
    EXPECT_EQ(uniaud_get_card_info(2, &info), -ENODEV);
}

}  // namespace
