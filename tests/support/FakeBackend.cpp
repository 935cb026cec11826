/*
 * Answers driver calls from tables a test fills, noting a call in calls before deciding its
 * answer; CardGone, DeviceName and RescanCards leave no record. Calls on one control go through
 * Answering, which records the call, asks Failing about an unplugged card or an injected code, and
 * looks the numid up in controls. Failing sets gone_, which CardGone and the event calls read and
 * ReopenCard clears. Changes go through a pipe: PollDescriptors makes it, ReportChange writes to
 * it, QueryEvents drains it and sets the named numids aside, and ChangedControls hands those out,
 * so a query must come first.
 */
#include "FakeBackend.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace uniaud {
namespace {

// Any non-null address will do: callers only test the list for null.
const ControlList* const AnyControlList = reinterpret_cast<const ControlList*>(&AnyControlList);

// Cuts a longer text so that the closing zero still fits: "Mixer" into 4 bytes becomes "Mix". size
// must be at least 1, as size - 1 is unsigned and would wrap.
void CopyText(char* target, std::size_t size, const std::string& text)
{
    std::size_t n = std::min(size - 1, text.size());
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

void FillId(snd_ctl_elem_id& id, int32_t numid, const FakeControl& c)
{
    id.numid = static_cast<uint32_t>(numid);
    id.iface = c.iface;
    id.device = static_cast<uint32_t>(c.device);
    id.subdevice = static_cast<uint32_t>(c.subdevice);
    id.index = static_cast<uint32_t>(c.index);
    CopyText(id.name, sizeof id.name, c.name);
}

}  // namespace

FakeBackend::FakeBackend()
{
    snd_ctl_card_info info{};
    CopyText(info.id, sizeof info.id, "Fake");
    CopyText(info.driver, sizeof info.driver, "FakeDrv");
    CopyText(info.name, sizeof info.name, "Fake Card");
    CopyText(info.longname, sizeof info.longname, "Fake Card at test double");
    CopyText(info.mixername, sizeof info.mixername, "Fake Mixer");
    CopyText(info.components, sizeof info.components, "FAKE:0001");
    cardInfos.push_back(info);
}

void FakeBackend::Fail(Call call, int32_t code, int32_t numid)
{
    // Dropping the old entry and appending the new one moves it to the end, where Injected looks
    // first. After Fail(PutValue, -EIO) and Fail(PutValue, -EBUSY, 3), numid 3 answers -EBUSY and
    // the others -EIO; setting the general one again then covers numid 3 too.
    std::erase_if(failures_, [&](const Failure& f) { return f.call == call && f.numid == numid; });
    failures_.push_back({call, numid, code});
}

void FakeBackend::ClearFailures()
{
    failures_.clear();
}

// A call on a card that is gone, or not plugged in, answers -ENODEV;
// otherwise an injected failure decides.
bool FakeBackend::Failing(Call call, int32_t numid, int32_t& code)
{
    // The hook runs before gone_, present and failures_ are read, so a test that clears present in
    // it makes this very call fail. The call is already in calls by then.
    if (beforeCall)
        beforeCall(call);
    const bool cardCall = call != Call::GetVersion && call != Call::GetCards;
    if (cardCall && (gone_ || !present))
        code = -ENODEV;
    else if (!Injected(call, numid, code))
        return false;
    // An injected -ENODEV unplugs the card just as a cleared present does, but not for GetVersion
    // and GetCards, which belong to no card.
    gone_ = gone_ || (cardCall && code == -ENODEV);
    return true;
}

// The most recent failure that applies wins, so that a failure for one
// numid can be set on top of one for every numid, and the other way round.
bool FakeBackend::Injected(Call call, int32_t numid, int32_t& code) const
{
    const auto applies = [&](const Failure& f) { return f.call == call && (f.numid == 0 || f.numid == numid); };
    const auto latest = std::find_if(failures_.rbegin(), failures_.rend(), applies);
    if (latest == failures_.rend())
        return false;
    code = latest->code;
    return true;
}

bool FakeBackend::HasCard(int32_t card) const
{
    return card >= 0 && static_cast<std::size_t>(card) < cardInfos.size();
}

std::vector<CallRecord> FakeBackend::CallsOf(Call call) const
{
    std::vector<CallRecord> of;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(of),
                 [call](const CallRecord& r) { return r.call == call; });
    return of;
}

int32_t FakeBackend::Add(FakeControl control)
{
    // Values beyond count are cut off, and a negative count leaves the control with no channels to
    // read or write.
    control.values.resize(static_cast<std::size_t>(std::max(control.count, 0)), 0);
    controls.push_back(std::move(control));
    return static_cast<int32_t>(controls.size());
}

int32_t FakeBackend::ValueOf(int32_t numid, int32_t channel) const
{
    const FakeControl& c = controls.at(static_cast<std::size_t>(numid - 1));
    return c.values.at(static_cast<std::size_t>(channel));
}

int32_t FakeBackend::GetVersion()
{
    calls.push_back({Call::GetVersion});
    int32_t code;
    return Failing(Call::GetVersion, 0, code) ? code : version;
}

int32_t FakeBackend::GetCards()
{
    calls.push_back({Call::GetCards});
    int32_t code;
    return Failing(Call::GetCards, 0, code) ? code : static_cast<int32_t>(cardInfos.size());
}

int32_t FakeBackend::GetCardInfo(int32_t card, snd_ctl_card_info& info)
{
    calls.push_back({Call::GetCardInfo, card});
    int32_t code;
    if (Failing(Call::GetCardInfo, 0, code))
        return code;
    if (!HasCard(card))
        return -ENODEV;
    info = cardInfos[static_cast<std::size_t>(card)];
    info.card = card;
    return 0;
}

int32_t FakeBackend::GetControlCount(int32_t card)
{
    calls.push_back({Call::GetControlCount, card});
    int32_t code;
    return Failing(Call::GetControlCount, 0, code) ? code : static_cast<int32_t>(controls.size());
}

const ControlList* FakeBackend::GetControlList(int32_t card)
{
    calls.push_back({Call::GetControlList, card});
    int32_t code;
    if (nullControlList || Failing(Call::GetControlList, 0, code))
        return nullptr;
    return AnyControlList;
}

int32_t FakeBackend::GetControlInfo(int32_t card, int32_t numid, snd_ctl_elem_info& info)
{
    int32_t code;
    const FakeControl* const c = Answering({Call::GetControlInfo, card, numid}, code);
    if (!c)
        return code;
    FillId(info.id, numid, *c);
    info.type = c->type;
    info.access = c->access;
    info.count = static_cast<uint32_t>(c->count);
    if (c->type == ElemTypeInteger || c->type == ElemTypeBoolean) {
        info.value.integer.min = c->min;
        info.value.integer.max = c->max;
        info.value.integer.step = c->step;
    }
    if (c->type == ElemTypeEnumerated)
        info.value.enumerated.items = static_cast<uint32_t>(c->items.size());
    return 0;
}

int32_t FakeBackend::GetControlValue(int32_t card, int32_t numid, snd_ctl_elem_value& value)
{
    int32_t code;
    const FakeControl* const c = Answering({Call::GetControlValue, card, numid}, code);
    if (!c)
        return code;
    FillId(value.id, numid, *c);
    // Elements from index 128 on are left out; GetValue and ReadValue still reach them by channel.
    for (std::size_t i = 0; i < c->values.size() && i < 128; ++i)
        value.value.integer[i] = c->values[i];
    return 0;
}

// As a driver answers it: a value below 0 is taken for an error code.
int32_t FakeBackend::GetValue(int32_t card, int32_t numid, int32_t channel)
{
    int32_t value = 0;
    const int32_t code = ReadChannel(Call::GetValue, card, numid, channel, value);
    return code < 0 ? code : value;
}

int32_t FakeBackend::PutValue(int32_t card, int32_t numid, int32_t value, int32_t channel)
{
    int32_t code;
    FakeControl* const c = Answering({Call::PutValue, card, numid, value, channel}, code);
    if (!c)
        return code;
    // The channel is checked before the access bits, so a bad channel on a read-only control
    // answers -EINVAL, not -EPERM. A refused write is in calls but has changed no value.
    if (channel < 0 || static_cast<std::size_t>(channel) >= c->values.size())
        return -EINVAL;
    if (!(c->access & ElemAccessWrite))
        return -EPERM;
    c->values[static_cast<std::size_t>(channel)] = value;
    return 0;
}

int32_t FakeBackend::ReadValue(int32_t card, int32_t numid, int32_t channel, int32_t& value)
{
    // Returns the code apart from the value, so a stored -5 arrives as -5 with code 0, where
    // GetValue would seem to report an error.
    return ReadChannel(Call::ReadValue, card, numid, channel, value);
}

int32_t FakeBackend::ReadChannel(Call call, int32_t card, int32_t numid, int32_t channel, int32_t& value)
{
    int32_t code;
    const FakeControl* const c = Answering({call, card, numid, 0, channel}, code);
    if (!c)
        return code;
    if (channel < 0 || static_cast<std::size_t>(channel) >= c->values.size())
        return -EINVAL;
    value = c->values[static_cast<std::size_t>(channel)];
    return 0;
}

// Records a call on one control and finds the control, unless the call
// is to fail; code says why not.
FakeControl* FakeBackend::Answering(const CallRecord& call, int32_t& code)
{
    // Recorded first, so that calls that fail show up in calls as well. Since Failing comes before
    // the lookup, an injected code also answers for a numid that is not in the table, in place of
    // -ENOENT.
    calls.push_back(call);
    if (Failing(call.call, call.numid, code))
        return nullptr;
    code = -ENOENT;
    if (call.numid < 1 || static_cast<std::size_t>(call.numid) > controls.size())
        return nullptr;
    return &controls[static_cast<std::size_t>(call.numid - 1)];
}

int32_t FakeBackend::GetItemName(int32_t card, int32_t numid, uint32_t item, char* name, std::size_t size)
{
    int32_t code;
    // The item number is recorded in the value field of the CallRecord, where a test has to look
    // for it.
    const FakeControl* const c = Answering({Call::GetItemName, card, numid, static_cast<int32_t>(item)}, code);
    if (!c)
        return code;
    if (c->type != ElemTypeEnumerated || item >= c->items.size())
        return -EINVAL;
    const std::string& text = c->items[item];
    const std::size_t n = std::min(text.size(), size - 1);
    std::copy_n(text.begin(), n, name);
    name[n] = '\0';
    return 0;
}

// As the kernel answers a control without a scale: -ENXIO.
int32_t FakeBackend::GetTlv(int32_t card, int32_t numid, uint32_t* tlv, uint32_t words)
{
    int32_t code;
    const FakeControl* const c = Answering({Call::GetTlv, card, numid}, code);
    if (!c)
        return code;
    if (c->tlv.empty())
        return -ENXIO;
    if (c->tlv.size() > words)
        return -ENOSPC;
    std::copy(c->tlv.begin(), c->tlv.end(), tlv);
    return static_cast<int32_t>(c->tlv.size());
}

int32_t FakeBackend::QueryEvents(int32_t card)
{
    calls.push_back({Call::QueryEvents, card});
    if (!HasCard(card) || gone_)
        return -ENODEV;
    // There is no pipe until PollDescriptors has been called after OfferEvents; till then
    // eventAnswer is the answer.
    if (eventPipe_[0] < 0)
        return eventAnswer;
    if (eventPipe_[1] < 0)
        return -EIO;
    char drained[64];
    bool woken = false;
    // Takes all the waiting bytes, so several reports make one answer of 1. The read end does not
    // block: the loop ends when the pipe is empty instead of waiting.
    while (read(eventPipe_[0], drained, sizeof drained) > 0)
        woken = true;
    // Starts a new batch and keeps the old one for ChangedControls. Reports for 3, 1 and 3 leave
    // {1, 3}; a query that nothing woke leaves lastAllNamed_ false, and ChangedControls then
    // answers -ENOENT.
    lastNamed_.swap(named_);
    lastAllNamed_ = woken && allNamed_;
    named_.clear();
    allNamed_ = true;
    std::sort(lastNamed_.begin(), lastNamed_.end());
    lastNamed_.erase(std::unique(lastNamed_.begin(), lastNamed_.end()), lastNamed_.end());
    return woken ? 1 : 0;
}

int32_t FakeBackend::ChangedControls(int32_t card, int32_t* numids, int32_t space)
{
    calls.push_back({Call::ChangedControls, card});
    if (!HasCard(card) || gone_)
        return -ENODEV;
    // An incomplete set of names and too little space give the same answer, and a partial list is
    // never handed out. The list is kept until the next query, so it can be asked for again.
    if (!lastAllNamed_ || lastNamed_.size() > static_cast<std::size_t>(space))
        return -ENOENT;
    std::copy(lastNamed_.begin(), lastNamed_.end(), numids);
    return static_cast<int32_t>(lastNamed_.size());
}

int32_t FakeBackend::PollDescriptors(int32_t card, pollfd* fds, int32_t space)
{
    calls.push_back({Call::PollDescriptors, card});
    if (!HasCard(card) || gone_)
        return -ENODEV;
    if (!offersEvents_ || space < 1)
        return -ENOSYS;
    // Made once, then offered again until ClosePipe. O_NONBLOCK holds for the write end too, so a
    // full pipe makes ReportChange abort rather than hang.
    if (eventPipe_[0] < 0 && pipe2(eventPipe_, O_NONBLOCK | O_CLOEXEC) < 0)
        return -errno;
    fds[0] = {eventPipe_[0], POLLIN, 0};
    return 1;
}

void FakeBackend::OfferEvents()
{
    offersEvents_ = true;
}

void FakeBackend::ReportChange()
{
    allNamed_ = false;
    if (eventPipe_[1] >= 0 && write(eventPipe_[1], "!", 1) != 1)
        std::abort();
}

void FakeBackend::ReportChange(int32_t numid)
{
    named_.push_back(numid);
    if (eventPipe_[1] >= 0 && write(eventPipe_[1], "!", 1) != 1)
        std::abort();
}

void FakeBackend::HangUp()
{
    // Only the write end goes, so the descriptor a caller polls stays open and shows the hang-up.
    // The -1 makes QueryEvents answer -EIO and keeps ClosePipe from closing the same number twice.
    if (eventPipe_[1] >= 0)
        close(eventPipe_[1]);
    eventPipe_[1] = -1;
}

void FakeBackend::ClosePipe()
{
    for (int& fd : eventPipe_) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

FakeBackend::~FakeBackend()
{
    ClosePipe();
}

bool FakeBackend::CardGone(int32_t card)
{
    // Clearing present is not enough: this stays false until a call has been answered -ENODEV.
    return HasCard(card) && gone_;
}

int32_t FakeBackend::ReopenCard(int32_t card)
{
    calls.push_back({Call::ReopenCard, card});
    if (!HasCard(card))
        return -ENODEV;
    ClosePipe();
    // Has to be cleared before Failing is asked, or the card would go on answering -ENODEV even
    // with present set again. The pipe is closed even when the reopen fails.
    gone_ = false;
    int32_t code;
    if (!Failing(Call::ReopenCard, 0, code))
        return 0;
    gone_ = true;  // whatever the answer, the card has not come back
    return code;
}

const char* FakeBackend::DeviceName(int32_t card)
{
    return HasCard(card) ? device.c_str() : "";
}

// A look for new cards touches no card: nothing is recorded.
int32_t FakeBackend::RescanCards()
{
    return static_cast<int32_t>(cardInfos.size());
}

}  // namespace uniaud
