#pragma once
// In-process test double of the driver: a table of controls (numid =
// position in the table + 1), failure injection per call and numid, a card
// that can be unplugged, and a record of every call, so tests can assert
// the exact driver traffic.

#include "uniaud/Backend.h"

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace uniaud {

struct FakeControl {
    std::string name{};
    int32_t iface = ElemIfaceMixer;
    int32_t device = 0;
    int32_t subdevice = 0;
    int32_t index = 0;
    int32_t type = ElemTypeInteger;
    int32_t count = 1;
    int32_t min = 0;
    int32_t max = 31;
    int32_t step = 1;
    std::vector<int32_t> values{};  // resized to count, missing values are 0
    // The info record's access bits; a control without ElemAccessWrite
    // refuses writes with -EPERM, as the kernel does.
    uint32_t access = ElemAccessRead | ElemAccessWrite;
    std::vector<uint32_t> tlv{};  // the dB scale's TLV words; empty for none
    std::vector<std::string> items{};  // an enumerated control's item names
};

enum class Call {
    GetVersion,
    GetCards,
    GetCardInfo,
    GetControlCount,
    GetControlList,
    GetControlInfo,
    GetControlValue,
    GetValue,
    PutValue,
    ReopenCard,
    QueryEvents,
    ChangedControls,
    ReadValue,
    GetTlv,
    PollDescriptors,
    GetItemName,
};

struct CallRecord {
    Call call;
    int32_t card = 0;
    int32_t numid = 0;  // 0 where the call has none
    int32_t value = 0;  // PutValue only
    int32_t channel = 0;
    bool operator==(const CallRecord&) const = default;
};

class FakeBackend : public Backend {
public:
    FakeBackend();  // one card, version 109, no controls
    ~FakeBackend() override;
    FakeBackend(const FakeBackend&) = delete;
    FakeBackend& operator=(const FakeBackend&) = delete;

    int32_t version = 109;
    std::vector<snd_ctl_card_info> cardInfos;  // GetCards returns the size
    std::vector<FakeControl> controls;         // GetControlCount returns the size
    bool nullControlList = false;
    // Whether the card is plugged in. While it is not, every call on it
    // answers -ENODEV; once a call has had that answer (or an injected
    // -ENODEV), the card is gone and stays so until ReopenCard succeeds,
    // as the handle of an unplugged card does. (The ALSA backend first asks
    // the card whether it is still there; an injected -ENODEV stands for
    // its finding that it is not.)
    bool present = true;
    std::string device = "fake";
    // What QueryEvents answers: by default that this driver reports no
    // changes, so that every read-back pass on it reads everything.
    int32_t eventAnswer = -ENOSYS;
    // Called before each call is answered, for a test that changes the
    // card in the middle of a sequence of calls (it is unplugged while
    // being read).
    std::function<void(Call)> beforeCall;

    // A card that reports its changes on a descriptor, as an ALSA device
    // does: PollDescriptors offers the read end of a pipe (by default it
    // answers -ENOSYS), ReportChange wakes it, and QueryEvents then answers
    // 1 once and drains it (0 when nothing woke it). HangUp closes the
    // write end, as an unplugged device's descriptor reports an error. A
    // reopen closes the pipe and makes a new one.
    void OfferEvents();
    void ReportChange();
    // The same, naming the control that changed, as an ALSA device's value
    // event does: ChangedControls then answers the numids named since the
    // last query, unless an unnamed ReportChange came among them.
    void ReportChange(int32_t numid);
    void HangUp();
    // The descriptor PollDescriptors offers now, -1 without one.
    int EventDescriptor() const { return eventPipe_[0]; }

    // Makes `call` answer `code` (for GetControlList: null) for `numid`,
    // or for every numid when numid is 0; later calls replace earlier ones.
    void Fail(Call call, int32_t code, int32_t numid = 0);
    void ClearFailures();

    std::vector<CallRecord> calls;
    // Calls of one kind only, in order.
    std::vector<CallRecord> CallsOf(Call call) const;

    // Adds a control and returns its numid.
    int32_t Add(FakeControl control);
    // Current value of a control channel, as a test sees the "hardware".
    int32_t ValueOf(int32_t numid, int32_t channel) const;

    int32_t GetVersion() override;
    int32_t GetCards() override;
    int32_t GetCardInfo(int32_t card, snd_ctl_card_info& info) override;
    int32_t GetControlCount(int32_t card) override;
    const ControlList* GetControlList(int32_t card) override;
    int32_t GetControlInfo(int32_t card, int32_t numid, snd_ctl_elem_info& info) override;
    int32_t GetControlValue(int32_t card, int32_t numid, snd_ctl_elem_value& value) override;
    int32_t GetValue(int32_t card, int32_t numid, int32_t channel) override;
    int32_t PutValue(int32_t card, int32_t numid, int32_t value, int32_t channel) override;
    int32_t ReadValue(int32_t card, int32_t numid, int32_t channel, int32_t& value) override;
    int32_t GetTlv(int32_t card, int32_t numid, uint32_t* tlv, uint32_t words) override;
    int32_t GetItemName(int32_t card, int32_t numid, uint32_t item, char* name, std::size_t size) override;
    int32_t QueryEvents(int32_t card) override;
    int32_t ChangedControls(int32_t card, int32_t* numids, int32_t space) override;
    int32_t PollDescriptors(int32_t card, pollfd* fds, int32_t space) override;
    bool CardGone(int32_t card) override;
    int32_t ReopenCard(int32_t card) override;
    const char* DeviceName(int32_t card) override;
    // The cards are those of cardInfos, as the test has them now.
    int32_t RescanCards() override;

private:
    struct Failure {
        Call call;
        int32_t numid;
        int32_t code;
    };
    std::vector<Failure> failures_;
    bool gone_ = false;
    bool offersEvents_ = false;
    int eventPipe_[2] = {-1, -1};
    // Named since the last query, while every report named one; then what
    // the last query took.
    std::vector<int32_t> named_;
    bool allNamed_ = true;
    std::vector<int32_t> lastNamed_;
    bool lastAllNamed_ = false;
    void ClosePipe();
    bool Failing(Call call, int32_t numid, int32_t& code);
    bool Injected(Call call, int32_t numid, int32_t& code) const;
    FakeControl* Answering(const CallRecord& call, int32_t& code);
    int32_t ReadChannel(Call call, int32_t card, int32_t numid, int32_t channel, int32_t& value);
    bool HasCard(int32_t card) const;
};

}  // namespace uniaud
