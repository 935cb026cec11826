#pragma once
// The mixer of one card, without a window: which card is in use (session)
// and whether it is there (presence), its controls and channels, the writes
// to it, the read-back of the strips that show it, and its snapshot in the
// settings. It reports through the window's MixerHost; timers, descriptors
// and widgets stay the window's, which asks the mixer what is due.

#include "engine/CardLossQuestion.h"
#include "engine/CardPresence.h"
#include "engine/CardSession.h"
#include "engine/ChannelHints.h"
#include "engine/ChannelPairing.h"
#include "engine/ChannelStrip.h"
#include "engine/MixerControl.h"
#include "engine/MixerHost.h"
#include "engine/OtherControls.h"
#include "engine/OtherStrip.h"
#include "engine/ReadBackSchedule.h"
#include "engine/VolumeControl.h"
#include "mixer/DriverFacts.h"
#include "mixer/NoticeReason.h"

#include <cstdint>
#include <string>
#include <vector>

class IniFile;

// What the notice says below the driver's facts, for the window to put in
// its words. Only a card that is there can have channels under an option,
// or have another card chosen instead.
struct NoticeFacts {
    std::string reason;  // why there is nothing to show, where known
    const char* reasonPattern = "";  // the program's own reason (NoticeReason::OwnPattern)
    std::string reasonDevice;
    std::vector<HiddenChannels> hiddenChannels;  // what the volume options would add
    std::size_t hiddenOthers = 0;  // what "Show switches and choices" would add
    bool offersOtherCards = false;
    std::string cardName;  // of a card that is there, where it told one
};

// What a wake of the card's descriptors asks of the window: nothing (no
// event after all), a read-back pass, or the pass and from then on the poll
// timer, since the card could not tell its events.
enum class WakeAnswer { Nothing, Pass, PassThenPoll };

class CardMixer : public MixerHost {
public:
    // Questions and log lines go to window.
    explicit CardMixer(MixerHost& window);

    // Set-up: the driver's version and card count (an error is asked), and
    // the card to use: the one chosenId names (see CardSession::Start).
    // Without a choice, a card 0 without channels gives way to the first
    // card that has some (see FirstStartCard); nothing is stored.
    void QueryDriver(const std::string& chosenId, bool fixedCard);
    // Counts the controls of the card in use; none is an error, asked.
    void ReadControlCount();
    // Logs every card's information; the card in use tells its name and id.
    void LogCards();
    // Logs the program's title, what the driver told, and every card.
    void LogDriverFacts(const std::string& programTitle);
    DriverFacts Facts() const;
    // The card's name as the card told it at the last enquiry, and as the
    // title names it: empty on a machine with one card (CardSession::TitleName).
    const std::string& CardName() const { return cardName_; }
    const std::string& TitleName() const { return titleName_; }

    int32_t Card() const { return session_.Card(); }
    const CardSession& Session() const { return session_; }
    const CardPresence& Presence() const { return presence_; }
    // The card the settings name, empty for none.
    const std::string& ChosenCard() const { return chosenCard_; }
    // The driver finds the card in use gone, and nothing here knew yet.
    bool WentUnnoticed() const;

    // Discovery and pairing on the card in use (see BuildControlsList);
    // returns how many controls could not be read.
    int32_t BuildControlsList();
    void BuildVolumeControlsList();
    const MixerControlList& Controls() const { return controls_; }
    const VolumeControlList& Channels() const { return channels_; }
    // With "Show switches and choices": the controls no channel shows, each
    // read with its items and values (empty with the option off).
    const OtherControlList& OtherControls() const { return others_; }
    bool ShowsOtherControls() const { return showOthers_; }
    void SetShowsOtherControls(bool on) { showOthers_ = on; }
    // No strip to show: no channel, no card, or no driver.
    bool NothingToShow() const;

    // Master mode: the window's values win over changes made elsewhere.
    bool MasterMode() const { return masterMode_; }
    void SetMasterMode(bool on);
    // The channel kinds the two volume options add.
    ChannelKinds Kinds() const { return kinds_; }
    void SetKinds(ChannelKinds kinds) { kinds_ = kinds; }

    // MixerHost: reports go to the window; writes go to the card while it
    // is there. A card that has gone is not written to: one question was
    // its report, not one for each move of a slider.
    void Log(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void WriteVolumeControl(int32_t volumeId, int32_t value, int32_t channel) override;
    void WriteSwitchControl(int32_t switchId, bool state, int32_t channel) override;
    // A strip's switch moved: its first value stands for all of them.
    void StripSwitched(int32_t switchId, bool state, int32_t channel);
    // A value the user set on the strip of a control no channel shows.
    void OtherStripSet(OtherStrip* sender, int32_t id, int32_t value, int32_t channel);

    // The read-back: one strip's share of a pass (see RefreshStrip).
    void ReadBack(ChannelStrip& strip);
    void ReadBack(OtherStrip& strip);
    // The card's descriptors woke.
    WakeAnswer EventsArrived();
    // A tick of the poll timer on a card that is there: whether a pass runs
    // (see ReadBackSchedule).
    bool PassDueOnTick();
    // The strips were built anew: the next tick reads.
    void FullPassNext() { schedule_.FullPassNext(); }

    // The card went: the values last read, with those the strips show on
    // top, are kept for its return and the snapshot.
    void Lose(const std::vector<const ChannelStrip*>& shown);
    // No controls and no channels until the card is read again.
    void ForgetChannels();
    // The card the settings name is not there: it is waited for as a card
    // that went, with nothing known of it.
    void WaitForChosenCard();
    // Once a second while the card is gone: true when a card of its id
    // answers again, which is then in use. Its later losses in this run
    // are not asked again (see CardLossQuestion).
    bool LookForCard();
    // The card that answered again is read. False when it went again
    // before; otherwise its channels get the snapshot (a card never shown
    // in this run) or, in master mode, the values last shown.
    bool TakeBack(const IniFile& ini);

    // Which device went: the name it is opened as, and the card's own name
    // when it told one.
    std::string CardDescription() const;
    // For the notice: the card's own name, or a chosen card's id while it
    // was never found, or its device.
    std::string CardShownName() const;
    NoticeFacts Notice() const;
    // A line of alsa-lib's error output: logged, and kept for the notice's reason.
    void AlsaMessage(const std::string& text);

    // The snapshot: the stored values put on the card in use; all values
    // read afresh and saved (or those last known of a card that went).
    void RestoreState(const IniFile& ini);
    // Returns true when the save found the card gone: it is kept as lost.
    bool SaveState(IniFile& ini, const std::vector<const ChannelStrip*>& shown);
    // A card that KORBELLO_CTL names for one run has the chosen card's
    // snapshot sections for that run (lend), and gives them back at its end.
    void LendSnapshotSections(IniFile& ini, bool lend);
    // The user turns to card: the snapshots trade places and the choice is
    // stored, unless the environment fixes the card.
    void Choose(int32_t card, IniFile& ini);
    // card is the one in use, and there: choosing it changes nothing.
    bool InUse(int32_t card) const;

private:
    MixerHost& window_;
    CardSession session_;
    CardPresence presence_;
    CardLossQuestion lossQuestion_;
    NoticeReason reason_;
    ReadBackSchedule schedule_;
    std::string chosenCard_;
    std::string cardName_;  // the name the card in use gave at the last enquiry
    std::string titleName_;
    bool firstStartCard_ = false;  // card 0 had no channels: the first that has is used
    MixerControlList controls_;
    VolumeControlList channels_;
    MixerControlList cardControls_;  // of the card's own interface (jack detection)
    OtherControlList others_;
    bool showOthers_ = false;
    ChannelKinds kinds_;
    bool masterMode_ = true;
    int32_t driverVersion_ = 0;
    int32_t cardCount_ = 0;
    int32_t controlCount_ = 0;
};
