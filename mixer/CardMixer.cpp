/*
 * Runs the mixer of one card and carries values between the card, the strips and the settings.
 * BuildControlsList fills controls_ and cardControls_ from the card, and BuildVolumeControlsList
 * then derives channels_ and others_ from them, so the two are called in that order. Engine
 * functions get this object as their host: their errors and writes come back through the overrides
 * here, which hold back writes to a card that has gone. The driver's view of a gone card
 * (uniaud_card_gone) and the mixer's own record (presence_) are separate and can differ until Lose
 * or TakeBack brings them together.
 */
#include "mixer/CardMixer.h"

#include "engine/ControlDiscovery.h"
#include "engine/FirstStartCard.h"
#include "engine/ReadBack.h"
#include "base/Text.h"
#include "engine/WriteThrough.h"
#include "settings/CardSnapshots.h"
#include "settings/IniFile.h"
#include "settings/MixerSnapshot.h"
#include "settings/OtherSnapshot.h"
#include "uniaud/uniaud.h"

#include <cstring>

namespace {

std::string N(int64_t value)
{
    return std::to_string(value);
}

// The driver fills zero-terminated arrays; the read is bounded all the same.
std::string Field(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

}  // namespace

CardMixer::CardMixer(MixerHost& window) : window_(window) {}

void CardMixer::QueryDriver(const std::string& chosenId, bool fixedCard)
{
    chosenCard_ = chosenId;
    driverVersion_ = uniaud_get_version();
    if (driverVersion_ < 0)
        ShowError("uniaud_get_version: error $" + HexCode(driverVersion_));
    cardCount_ = uniaud_get_cards();
    if (cardCount_ < 0)
        ShowError("uniaud_get_cards: error $" + HexCode(cardCount_));
    session_.Start(chosenId, fixedCard);
    // The search uses kinds_ as it is now, so the kinds must be set before this call to count. A
    // result of 0 leaves the session's card as Start set it.
    const int32_t first = chosenId.empty() && !fixedCard ? FirstStartCard(cardCount_, kinds_) : 0;
    firstStartCard_ = first != 0;
    if (firstStartCard_)
        session_.Choose(first);
}

void CardMixer::ReadControlCount()
{
    controlCount_ = uniaud_mixer_get_ctls_number(Card());
    reason_.ControlCountRead(controlCount_, uniaud_card_device(Card()));
    if (controlCount_ <= 0)
        ShowError("uniaud_mixer_get_ctls_number: error $" + HexCode(controlCount_));
}

void CardMixer::LogCards()
{
    // A negative count, left by a failed query, runs the loop not at all.
    for (int32_t card = 0; card < cardCount_; ++card) {
        Log("");
        uniaud::snd_ctl_card_info info{};
        const int32_t rc = uniaud_get_card_info(card, &info);
        if (rc < 0)
            ShowError("uniaud_get_card_info: error $" + HexCode(rc));
        Log("CardInfo.card: " + N(info.card));
        Log("CardInfo.id: " + Field(info.id, sizeof info.id));
        Log("CardInfo.Driver: " + Field(info.driver, sizeof info.driver));
        Log("CardInfo.Name: " + Field(info.name, sizeof info.name));
        // For the card in use a failed enquiry clears the name and reports an empty id, whatever
        // the call left in info.
        if (card == Card()) {
            cardName_ = rc < 0 ? "" : Field(info.name, sizeof info.name);
            session_.Identified(card, rc < 0 ? "" : Field(info.id, sizeof info.id));
        }
        Log("CardInfo.LongName: " + Field(info.longname, sizeof info.longname));
        Log("CardInfo.MixerName: " + Field(info.mixername, sizeof info.mixername));
        Log("CardInfo.Components: " + Field(info.components, sizeof info.components));
    }
    // Asked after the loop, when the session has been told the id of the card in use.
    titleName_ = session_.TitleName();
}

// Prints what QueryDriver and ReadControlCount stored, so both come first. LogCards at the end
// also sets the card's name and title.
void CardMixer::LogDriverFacts(const std::string& programTitle)
{
    Log(programTitle);
    Log("Uniaud32.sys version = " + VersionText(driverVersion_));
    Log("Number of cards detected = " + N(cardCount_));
    Log("Using card number " + N(Card()));
    if (firstStartCard_)
        Log("Card 0 has no channels: using card " + N(Card()) + ", the first card that has");
    Log("number of controls = " + N(controlCount_));
    LogCards();
}

DriverFacts CardMixer::Facts() const
{
    return {.driverVersion = driverVersion_, .cardCount = cardCount_, .cardNumber = Card(),
            .controlCount = controlCount_};
}

bool CardMixer::WentUnnoticed() const
{
    // True between the driver's noticing the loss and the call to Lose that records it.
    return !presence_.Gone() && uniaud_card_gone(Card());
}

int32_t CardMixer::BuildControlsList()
{
    return ::BuildControlsList(Card(), controlCount_, controls_, *this, &cardControls_);
}

// With "Show switches and choices", the engine also lists the controls no
// channel shows, and reads their items and values.
void CardMixer::BuildVolumeControlsList()
{
    ::BuildVolumeControlsList(controls_, channels_, kinds_);
    // Cleared before the option is looked at, so a rebuild with the option off drops controls
    // listed earlier.
    others_.clear();
    if (!showOthers_)
        return;
    others_ = OtherControlsOf(controls_, cardControls_);
    ReadOtherControls(Card(), others_, *this);
}

bool CardMixer::NothingToShow() const
{
    return (channels_.empty() && others_.empty()) || cardCount_ < 1 || driverVersion_ < 0;
}

void CardMixer::SetMasterMode(bool on)
{
    masterMode_ = on;
    // Differences that were there before the change raise no new event; without this they would
    // wait for a later full pass.
    schedule_.FullPassNext();
}

void CardMixer::Log(const std::string& text)
{
    window_.Log(text);
}

void CardMixer::AlsaMessage(const std::string& text)
{
    Log(text);
    reason_.AlsaMessage(text);
}

void CardMixer::ShowError(const std::string& text)
{
    // While the card is there, every error reaches the window and Asks is not called. Once it has
    // gone, lossQuestion_ decides whether this error is still put to the user; otherwise it is
    // just logged.
    if (uniaud_card_gone(Card()) && !lossQuestion_.Asks(session_.CardId())) {
        Log("Error: " + text);
        return;
    }
    window_.ShowError(text);
}

void CardMixer::ShowWarning(const std::string& text)
{
    window_.ShowWarning(text);
}

void CardMixer::WriteVolumeControl(int32_t volumeId, int32_t value, int32_t channel)
{
    // Passing *this rather than window_ sends a refused write through ShowError above, so a card
    // that goes during the write is treated as a loss too.
    if (!uniaud_card_gone(Card()))
        ::WriteVolumeControl(*this, Card(), volumeId, value, channel);
}

void CardMixer::WriteSwitchControl(int32_t switchId, bool state, int32_t channel)
{
    // The count comes from channels_: a switch no channel has counts as one value, so only the
    // value named is written.
    if (!uniaud_card_gone(Card()))
        ::WriteSwitchControl(*this, Card(), switchId, state, channel, SwitchValuesOf(channels_, switchId));
}

void CardMixer::StripSwitched(int32_t switchId, bool state, int32_t channel)
{
    // The write to channel 0 already carries the state to the switch's other values, so a report
    // for another channel would only repeat it.
    if (channel == 0)
        WriteSwitchControl(switchId, state, 0);
}

void CardMixer::OtherStripSet(OtherStrip* sender, int32_t id, int32_t value, int32_t channel)
{
    // Choices take the volume path because it puts the number on the card unchanged; the switch
    // path would reduce it to 0 or 1.
    if (sender->Kind() == OtherKind::Switch)
        WriteSwitchControl(id, value != 0, channel);
    else
        WriteVolumeControl(id, value, channel);
}

void CardMixer::ReadBack(ChannelStrip& strip)
{
    // As host, this object receives the write-backs of master mode, so they pass the same check
    // for a gone card as a user's moves.
    RefreshStrip(strip, masterMode_, Card(), *this);
}

void CardMixer::ReadBack(OtherStrip& strip)
{
    RefreshOtherStrip(strip, masterMode_, Card(), *this);
}

// Reading the events takes all that arrived together, and one pass follows
// them. An error or a hang-up is left to the pass's reads, which find a card
// that went; a card still there is polled from then on.
WakeAnswer CardMixer::EventsArrived()
{
    const int32_t answer = uniaud_mixer_query_events(Card());
    if (answer == 0)
        return WakeAnswer::Nothing;
    return answer < 0 ? WakeAnswer::PassThenPoll : WakeAnswer::Pass;
}

bool CardMixer::PassDueOnTick()
{
    return schedule_.PassDue(uniaud_mixer_query_events(Card()));
}

void CardMixer::ForgetChannels()
{
    controls_.clear();
    channels_.clear();
    cardControls_.clear();
    others_.clear();
}

void CardMixer::Lose(const std::vector<const ChannelStrip*>& shown)
{
    presence_.Lost(channels_, shown);
}

void CardMixer::WaitForChosenCard()
{
    cardName_.clear();
    // Empty lists leave no last known values, which is how TakeBack tells that this card should
    // get the stored snapshot.
    presence_.Lost({}, {});
    ForgetChannels();
}

bool CardMixer::LookForCard()
{
    if (!session_.LookForCard())
        return false;
    lossQuestion_.CameBack(session_.CardId());
    return true;
}

// It may be another card in the same slot: the values put back are only
// those of the same controls (see CardPresence::PutBackShownValues).
bool CardMixer::TakeBack(const IniFile& ini)
{
    BuildControlsList();
    // The card can go again while it is being read. Returning before Returned keeps it recorded as
    // gone, so the wait goes on.
    if (uniaud_card_gone(Card()))
        return false;
    BuildVolumeControlsList();
    // Outside master mode, a card with known values gets neither branch: the values it came back
    // with stand.
    if (presence_.LastKnown().empty())
        RestoreState(ini);
    else if (masterMode_)
        presence_.PutBackShownValues(channels_, *this);
    presence_.Returned();
    return true;
}

std::string CardMixer::CardDescription() const
{
    const std::string device = uniaud_card_device(Card());
    return cardName_.empty() ? device : device + " (" + cardName_ + ")";
}

std::string CardMixer::CardShownName() const
{
    if (!cardName_.empty())
        return cardName_;
    // An absent chosen card is named by its id, since the device would be that of a card number
    // nothing was found for.
    return session_.Absent() ? session_.CardId() : uniaud_card_device(Card());
}

NoticeFacts CardMixer::Notice() const
{
    NoticeFacts notice;
    notice.reason = reason_.Text();
    notice.reasonPattern = reason_.OwnPattern();
    notice.reasonDevice = reason_.Device();
    // Leaves the counts at 0 and offersOtherCards false; only the reason is filled in.
    if (cardCount_ < 1 || driverVersion_ < 0 || presence_.Gone())
        return notice;
    notice.hiddenChannels = HiddenChannelCounts(controls_, kinds_);
    // With the option on these controls are already listed in others_, so nothing is hidden. With
    // it off the list is made here just for its size.
    if (!showOthers_)
        notice.hiddenOthers = OtherControlsOf(controls_, cardControls_).size();
    notice.offersOtherCards = true;
    notice.cardName = cardName_;
    return notice;
}

void CardMixer::RestoreState(const IniFile& ini)
{
    ::RestoreState(ini, channels_, *this);
    RestoreOtherState(ini, others_, *this);
}

// Sections are named by position, and a control that does not answer at the
// end moves every later channel up: a partial re-read only refreshes the
// sections that already describe the channels it found.
bool CardMixer::SaveState(IniFile& ini, const std::vector<const ChannelStrip*>& shown)
{
    // Stays false for a card already known to be gone, so the caller hears of a loss once, from
    // the save that found it.
    bool foundGone = false;
    int32_t unread = 0;
    if (!presence_.Gone()) {
        unread = BuildControlsList();
        foundGone = uniaud_card_gone(Card());
        // channels_ still holds the previous values here, because the pairing is skipped;
        // rebuilding it first would give Lose the channels of a broken-off read.
        if (foundGone)
            Lose(shown);
        else
            BuildVolumeControlsList();
    }
    // Asked anew instead of as an else, so a card lost a moment ago in the block above is saved
    // from its last known values too.
    if (presence_.Gone()) {
        // A card that is gone leaves the values last read from it and shown,
        // in the sections of the channels the window had.
        ::SaveState(ini, presence_.LastKnown());
    } else if (unread == 0) {
        ::SaveState(ini, channels_);
        SaveOtherState(ini, others_);
    } else {
        // others_ is not saved after a partial read; its stored sections stay as they were.
        const std::size_t saved = SaveReadChannels(ini, channels_);
        Log("SaveState: " + N(unread) + " of " + N(controlCount_) + " controls could not be read; " +
            N(static_cast<int64_t>(saved)) + " of " + N(static_cast<int64_t>(channels_.size())) +
            " channels saved in their own sections, every other section kept");
    }
    return foundGone;
}

void CardMixer::LendSnapshotSections(IniFile& ini, bool lend)
{
    // Both the loan and its return stop here unless the environment fixes the card and the
    // settings name one.
    if (!CardFixedByEnvironment() || chosenCard_.empty())
        return;
    // The return is the same exchange with the ids swapped, so the session must still hold the
    // card it had when the sections were lent.
    if (lend)
        SwitchSnapshot(ini, chosenCard_, session_.CardId());
    else
        SwitchSnapshot(ini, session_.CardId(), chosenCard_);
}

bool CardMixer::InUse(int32_t card) const
{
    // A card that has gone is not in use even under its own number, so choosing it again is a real
    // choice.
    return card == Card() && !presence_.Gone();
}

void CardMixer::Choose(int32_t card, IniFile& ini)
{
    // Read before Choose, which moves the session to the new card; afterwards the old id could no
    // longer be asked for.
    const std::string fromId = session_.CardId();
    const std::string toId = session_.Choose(card);
    SwitchSnapshot(ini, fromId, toId);
    if (!CardFixedByEnvironment())
        StoreChosenCard(ini, toId);
    // The record of a loss belonged to the card left behind; kept, it would make InUse false for
    // the new one.
    presence_.Returned();
}
