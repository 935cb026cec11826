#pragma once
// One abstract driver, several backends: the uniaud calls dispatch to
// the backend installed once at start-up (ALSA, or the test double).

#include "uniaud/uniaud.h"

#include <memory>

namespace uniaud {

class Backend {
public:
    virtual ~Backend() = default;

    virtual int32_t GetVersion() = 0;
    virtual int32_t GetCards() = 0;
    virtual int32_t GetCardInfo(int32_t card, snd_ctl_card_info& info) = 0;
    virtual int32_t GetControlCount(int32_t card) = 0;
    virtual const ControlList* GetControlList(int32_t card) = 0;
    virtual int32_t GetControlInfo(int32_t card, int32_t numid, snd_ctl_elem_info& info) = 0;
    virtual int32_t GetControlValue(int32_t card, int32_t numid, snd_ctl_elem_value& value) = 0;
    virtual int32_t GetValue(int32_t card, int32_t numid, int32_t channel) = 0;
    virtual int32_t PutValue(int32_t card, int32_t numid, int32_t value, int32_t channel) = 0;

    // One channel's value apart from the call's status (uniaud.h).
    virtual int32_t ReadValue(int32_t card, int32_t numid, int32_t channel, int32_t& value) = 0;

    // A control's dB scale (uniaud.h).
    virtual int32_t GetTlv(int32_t card, int32_t numid, uint32_t* tlv, uint32_t words) = 0;

    // The name of an enumerated control's item into name, at most size
    // bytes with the terminating zero (uniaud.h).
    virtual int32_t GetItemName(int32_t card, int32_t numid, uint32_t item, char* name, std::size_t size) = 0;

    // Changes the card reported since the last query (uniaud.h).
    virtual int32_t QueryEvents(int32_t card) = 0;
    // The controls those changes named (uniaud.h); a backend that cannot
    // tell has every control read.
    virtual int32_t ChangedControls(int32_t /*card*/, int32_t* /*numids*/, int32_t /*space*/) { return -ENOSYS; }
    // The descriptors that wake on those changes (uniaud.h).
    virtual int32_t PollDescriptors(int32_t card, pollfd* fds, int32_t space) = 0;

    // A card that is unplugged and plugged in again (uniaud.h).
    virtual bool CardGone(int32_t card) = 0;
    virtual int32_t ReopenCard(int32_t card) = 0;
    virtual const char* DeviceName(int32_t card) = 0;

    // Looks for cards plugged in since the last look (uniaud.h).
    virtual int32_t RescanCards() = 0;
};

// Replaces the backend the calls use and returns the previous one. With no
// backend installed every call fails with -ENODEV (null list), no card is
// gone and every device name is empty.
std::unique_ptr<Backend> InstallBackend(std::unique_ptr<Backend> backend);
Backend* CurrentBackend();

// The ALSA backend: the machine's ALSA cards in their order, then the
// virtual card's cards where the ALSA configuration defines the virtual
// card (the virtual card's first, when KORBELLO_VCARD_CARD names a card
// file). The environment variable KORBELLO_CTL names a control device
// (such as "hw:1" or "korbello") that then serves as the only card, card 0.
std::unique_ptr<Backend> MakeAlsaBackend();

}  // namespace uniaud
