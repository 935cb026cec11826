#include "uniaud/AlsaBackend.h"

#include "uniaud/ControlNumbering.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>

// alsa-lib's functions snd_ctl_card_info and snd_ctl_elem_info share their
// names with the driver interface's records; they are called as ::name here.

namespace uniaud {
namespace {

// Changes of more controls than this between two queries are read as a
// pass over every control: what the list of names costs stays bounded.
constexpr std::size_t MostNamedChanges = 1024;

// --- alsa-lib's error output ------------------------------------------------

std::function<void(const std::string&)>& ErrorSink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}

// Called by alsa-lib, a C library: nothing may be thrown out of here.
__attribute__((format(printf, 5, 6))) void ForwardAlsaError(const char* file, int line, const char* function,
                                                            int err, const char* format, ...)
{
    try {
        if (!ErrorSink())
            return;
        char text[1024];
        int used = std::snprintf(text, sizeof text, "ALSA lib %s:%i:(%s) ", file, line, function);
        used = std::clamp(used, 0, static_cast<int>(sizeof text) - 1);
        va_list args;
        va_start(args, format);
        std::vsnprintf(text + used, sizeof text - static_cast<std::size_t>(used), format, args);
        va_end(args);
        std::string message = text;
        if (err != 0)
            message += std::string(": ") + snd_strerror(err);
        ErrorSink()(message);
    } catch (...) {
        // A sink that fails loses this one message; alsa-lib carries on.
    }
}

// --- owning wrappers for alsa-lib objects ------------------------------------

template <auto Release>
struct Releaser {
    template <typename T>
    void operator()(T* object) const { Release(object); }
};

using CtlHandle = std::unique_ptr<snd_ctl_t, Releaser<snd_ctl_close>>;
using CardInfo = std::unique_ptr<snd_ctl_card_info_t, Releaser<snd_ctl_card_info_free>>;
using ElemInfo = std::unique_ptr<snd_ctl_elem_info_t, Releaser<snd_ctl_elem_info_free>>;
using ElemValue = std::unique_ptr<snd_ctl_elem_value_t, Releaser<snd_ctl_elem_value_free>>;
using ElemList = std::unique_ptr<snd_ctl_elem_list_t, Releaser<snd_ctl_elem_list_free>>;
using CtlEvent = std::unique_ptr<snd_ctl_event_t, Releaser<snd_ctl_event_free>>;

// alsa-lib's objects are opaque and come from its *_malloc functions;
// null when out of memory.
template <typename Owner, typename T>
Owner Allocate(int (*allocate)(T**))
{
    T* object = nullptr;
    return allocate(&object) < 0 ? Owner() : Owner(object);
}

// --- record filling ----------------------------------------------------------

void CopyText(char* target, std::size_t size, const char* text)
{
    const std::size_t n = text ? std::min(size - 1, std::strlen(text)) : 0;
    std::memcpy(target, text ? text : "", n);
    target[n] = '\0';
}

int32_t To32(long long value)
{
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The kernel's SNDRV_CTL_ELEM_ACCESS_* bits, which alsa-lib only offers as
// one query function each.
uint32_t AccessBits(const snd_ctl_elem_info_t* info)
{
    struct AccessBit {
        int (*query)(const snd_ctl_elem_info_t*);
        unsigned shift;
    };
    static constexpr AccessBit Bits[] = {
        {snd_ctl_elem_info_is_readable, 0},         {snd_ctl_elem_info_is_writable, 1},
        {snd_ctl_elem_info_is_volatile, 2},         {snd_ctl_elem_info_is_tlv_readable, 4},
        {snd_ctl_elem_info_is_tlv_writable, 5},     {snd_ctl_elem_info_is_tlv_commandable, 6},
        {snd_ctl_elem_info_is_inactive, 8},         {snd_ctl_elem_info_is_locked, 9},
        {snd_ctl_elem_info_is_user, 29},
    };
    uint32_t bits = 0;
    for (const AccessBit& bit : Bits) {
        if (bit.query(info))
            bits |= 1u << bit.shift;
    }
    return bits;
}

void FillId(snd_ctl_elem_id& id, int32_t numid, const snd_ctl_elem_info_t* info)
{
    id.numid = static_cast<uint32_t>(numid);
    id.iface = snd_ctl_elem_info_get_interface(info);
    id.device = snd_ctl_elem_info_get_device(info);
    id.subdevice = snd_ctl_elem_info_get_subdevice(info);
    CopyText(id.name, sizeof id.name, snd_ctl_elem_info_get_name(info));
    id.index = snd_ctl_elem_info_get_index(info);
}

void FillRange(snd_ctl_elem_info& out, const snd_ctl_elem_info_t* info)
{
    switch (snd_ctl_elem_info_get_type(info)) {
    case SND_CTL_ELEM_TYPE_BOOLEAN:
        // As the kernel reports switches: 0..1 with no step restriction.
        out.value.integer = {0, 1, 0};
        break;
    case SND_CTL_ELEM_TYPE_INTEGER:
        out.value.integer = {To32(snd_ctl_elem_info_get_min(info)), To32(snd_ctl_elem_info_get_max(info)),
                             To32(snd_ctl_elem_info_get_step(info))};
        break;
    case SND_CTL_ELEM_TYPE_ENUMERATED:
        out.value.enumerated.items = snd_ctl_elem_info_get_items(info);
        break;
    default:
        break;
    }
}

// --- one card -------------------------------------------------------------

struct Element {
    unsigned alsaNumid;
    snd_ctl_elem_type_t type = SND_CTL_ELEM_TYPE_NONE;  // NONE until first asked
    unsigned count = 0;
};

// One ALSA control device. The handle is opened at the first call and kept;
// if the open fails, every later call answers the open's error code without
// trying again, so that a poll pass never re-reads ALSA's configuration.
// Controls are numbered 1..count in ascending ALSA numid order
// (ControlNumbering). The numbering is fixed at the first successful listing
// and stays so until the device is opened again.
// The kernel answers -ENODEV on the handle of an unplugged card, and never
// anything else again: from the first such answer that the card confirms
// (see StillThere) the card is gone and is not touched until Reopen.
class AlsaCard {
public:
    explicit AlsaCard(std::string device) : device_(std::move(device)) {}

    const std::string& Device() const { return device_; }
    bool Gone() const { return gone_; }
    int32_t Reopen();
    int32_t CardInformation(int32_t card, snd_ctl_card_info& info);
    int32_t ControlCount();
    const ControlList* List();
    int32_t ControlInformation(int32_t numid, snd_ctl_elem_info& info);
    int32_t ControlValue(int32_t numid, snd_ctl_elem_value& value);
    int32_t Get(int32_t numid, int32_t channel, int32_t& value);
    int32_t Put(int32_t numid, int32_t value, int32_t channel);
    int32_t Tlv(int32_t numid, uint32_t* tlv, uint32_t words);
    int32_t ItemName(int32_t numid, uint32_t item, char* name, std::size_t size);
    int32_t QueryEvents();
    int32_t ChangedControls(int32_t* numids, int32_t space) const;
    int32_t PollDescriptors(pollfd* fds, int32_t space);

private:
    std::string device_;
    bool gone_ = false;
    bool openTried_ = false;
    int openError_ = 0;
    CtlHandle handle_;
    bool listed_ = false;
    ControlNumbering numbering_;
    std::vector<Element> elements_;  // [n - 1] is interface numid n
    ElemInfo info_ = Allocate<ElemInfo>(snd_ctl_elem_info_malloc);
    ElemValue value_ = Allocate<ElemValue>(snd_ctl_elem_value_malloc);
    // Control events, once the first query has subscribed to them.
    bool subscribed_ = false;
    int subscribeError_ = 0;
    std::vector<pollfd> eventFds_;
    CtlEvent event_ = Allocate<CtlEvent>(snd_ctl_event_malloc);
    // What the last query's events named (interface numids, ascending),
    // while they named every change they reported.
    std::vector<int32_t> changed_;
    bool changedNamed_ = false;

    int Answered(int err);
    bool StillThere();
    int Subscribed();
    int SubscribeEvents();
    int ReadEvents();
    void NoteEvent();
    int Open();
    int Ready();
    int Find(int32_t numid, Element*& element);
    int QueryInfo(Element& element);
    int Describe(int32_t numid, Element*& element);
    int Shape(Element& element);
    int Read(const Element& element);
    int ReadElement(int32_t numid, int32_t channel, Element*& element);
};

// Every answer of alsa-lib to the driver's calls passes through here. The
// change events do not: a query that finds the card gone only lets the
// read-back pass run, whose read then finds it and is reported.
int AlsaCard::Answered(int err)
{
    if (err == -ENODEV && !gone_)
        gone_ = !StillThere();
    return err;
}

// -ENODEV from one control may be that control's own failure (a driver's
// control whose hardware part is missing); the card is gone only when its
// information fails the same way or its device no longer opens. The
// information of a plugin's card is alsa-lib's own and answers after the
// card has vanished, hence the open.
bool AlsaCard::StillThere()
{
    CardInfo alsa = Allocate<CardInfo>(snd_ctl_card_info_malloc);
    if (handle_ && alsa && ::snd_ctl_card_info(handle_.get(), alsa.get()) == -ENODEV)
        return false;
    snd_ctl_t* fresh = nullptr;
    if (snd_ctl_open(&fresh, device_.c_str(), 0) < 0)
        return false;
    snd_ctl_close(fresh);
    return true;
}

int AlsaCard::Open()
{
    if (gone_)
        return -ENODEV;
    if (!openTried_) {
        openTried_ = true;
        snd_ctl_t* handle = nullptr;
        openError_ = Answered(snd_ctl_open(&handle, device_.c_str(), 0));
        handle_.reset(openError_ < 0 ? nullptr : handle);
        if (!info_ || !value_)
            openError_ = -ENOMEM;
    }
    return openError_ < 0 ? openError_ : 0;
}

int AlsaCard::Ready()
{
    if (int err = Open(); err < 0)
        return err;
    if (listed_)
        return 0;
    ElemList list = Allocate<ElemList>(snd_ctl_elem_list_malloc);
    if (!list)
        return -ENOMEM;
    if (int err = Answered(snd_ctl_elem_list(handle_.get(), list.get())); err < 0)
        return err;
    const unsigned count = snd_ctl_elem_list_get_count(list.get());
    if (int err = snd_ctl_elem_list_alloc_space(list.get(), count); err < 0)
        return err;
    int err = Answered(snd_ctl_elem_list(handle_.get(), list.get()));
    if (err >= 0) {
        std::vector<unsigned> listed(snd_ctl_elem_list_get_used(list.get()));
        for (unsigned i = 0; i < listed.size(); ++i)
            listed[i] = snd_ctl_elem_list_get_numid(list.get(), i);
        numbering_.Relist(listed);
        elements_.clear();
        for (int32_t numid = 1; numid <= numbering_.Count(); ++numid)
            elements_.push_back({numbering_.AlsaNumid(numid)});
        listed_ = true;
    }
    snd_ctl_elem_list_free_space(list.get());
    return err < 0 ? err : 0;
}

int32_t AlsaCard::Reopen()
{
    subscribed_ = false;
    subscribeError_ = 0;
    eventFds_.clear();
    changed_.clear();
    changedNamed_ = false;
    handle_.reset();
    openTried_ = false;
    listed_ = false;
    numbering_.Relist({});
    elements_.clear();
    gone_ = false;
    const int err = Ready();
    if (err < 0) {
        // Whatever the device answers now (a hw device node that is gone
        // answers -ENOENT), it has not come back.
        handle_.reset();
        gone_ = true;
    }
    return err;
}

int AlsaCard::Find(int32_t numid, Element*& element)
{
    if (int err = Ready(); err < 0)
        return err;
    if (numbering_.AlsaNumid(numid) == 0)
        return -ENOENT;
    element = &elements_[static_cast<std::size_t>(numid - 1)];
    return 0;
}

// Fresh information about one element into info_; also remembers its type
// and value count, which never change for an element.
int AlsaCard::QueryInfo(Element& element)
{
    snd_ctl_elem_info_clear(info_.get());
    snd_ctl_elem_info_set_numid(info_.get(), element.alsaNumid);
    if (int err = Answered(::snd_ctl_elem_info(handle_.get(), info_.get())); err < 0)
        return err;
    element.type = snd_ctl_elem_info_get_type(info_.get());
    element.count = snd_ctl_elem_info_get_count(info_.get());
    return 0;
}

// The element numid names, with fresh information about it in info_.
int AlsaCard::Describe(int32_t numid, Element*& element)
{
    if (int err = Find(numid, element); err < 0)
        return err;
    return QueryInfo(*element);
}

int AlsaCard::Shape(Element& element)
{
    return element.type == SND_CTL_ELEM_TYPE_NONE ? QueryInfo(element) : 0;
}

// Reads a control's values into value_, after checking that it has the
// channel.
int AlsaCard::ReadElement(int32_t numid, int32_t channel, Element*& element)
{
    if (int err = Find(numid, element); err < 0)
        return err;
    if (int err = Shape(*element); err < 0)
        return err;
    if (channel < 0 || static_cast<unsigned>(channel) >= element->count)
        return -EINVAL;
    return Read(*element);
}

// The current values of one element into value_, straight from the device:
// other programs may have changed them since the last call.
int AlsaCard::Read(const Element& element)
{
    snd_ctl_elem_value_clear(value_.get());
    snd_ctl_elem_value_set_numid(value_.get(), element.alsaNumid);
    return Answered(snd_ctl_elem_read(handle_.get(), value_.get()));
}

int32_t AlsaCard::CardInformation(int32_t card, snd_ctl_card_info& info)
{
    if (int err = Open(); err < 0)
        return err;
    CardInfo alsa = Allocate<CardInfo>(snd_ctl_card_info_malloc);
    if (!alsa)
        return -ENOMEM;
    if (int err = Answered(::snd_ctl_card_info(handle_.get(), alsa.get())); err < 0)
        return err;
    info.card = card;
    CopyText(info.id, sizeof info.id, snd_ctl_card_info_get_id(alsa.get()));
    CopyText(info.driver, sizeof info.driver, snd_ctl_card_info_get_driver(alsa.get()));
    CopyText(info.name, sizeof info.name, snd_ctl_card_info_get_name(alsa.get()));
    CopyText(info.longname, sizeof info.longname, snd_ctl_card_info_get_longname(alsa.get()));
    CopyText(info.mixername, sizeof info.mixername, snd_ctl_card_info_get_mixername(alsa.get()));
    CopyText(info.components, sizeof info.components, snd_ctl_card_info_get_components(alsa.get()));
    return 0;
}

int32_t AlsaCard::ControlCount()
{
    const int err = Ready();
    return err < 0 ? err : static_cast<int32_t>(elements_.size());
}

const ControlList* AlsaCard::List()
{
    // Callers only test the list for null; any address of ours will do.
    return Ready() < 0 ? nullptr : reinterpret_cast<const ControlList*>(this);
}

int32_t AlsaCard::ControlInformation(int32_t numid, snd_ctl_elem_info& info)
{
    Element* element = nullptr;
    if (int err = Describe(numid, element); err < 0)
        return err;
    FillId(info.id, numid, info_.get());
    info.type = snd_ctl_elem_info_get_type(info_.get());
    info.access = AccessBits(info_.get());
    info.count = snd_ctl_elem_info_get_count(info_.get());
    info.owner = snd_ctl_elem_info_get_owner(info_.get());
    FillRange(info, info_.get());
    return 0;
}

int32_t AlsaCard::ControlValue(int32_t numid, snd_ctl_elem_value& value)
{
    Element* element = nullptr;
    if (int err = Describe(numid, element); err < 0)
        return err;
    if (int err = Read(*element); err < 0)
        return err;
    FillId(value.id, numid, info_.get());
    const unsigned count = std::min(element->count, 128u);
    for (unsigned i = 0; i < count; ++i) {
        switch (element->type) {
        case SND_CTL_ELEM_TYPE_BOOLEAN:
            value.value.integer[i] = snd_ctl_elem_value_get_boolean(value_.get(), i);
            break;
        case SND_CTL_ELEM_TYPE_INTEGER:
            value.value.integer[i] = To32(snd_ctl_elem_value_get_integer(value_.get(), i));
            break;
        case SND_CTL_ELEM_TYPE_ENUMERATED:
            value.value.enumerated[i] = snd_ctl_elem_value_get_enumerated(value_.get(), i);
            break;
        case SND_CTL_ELEM_TYPE_INTEGER64:
            value.value.integer[i] = To32(snd_ctl_elem_value_get_integer64(value_.get(), i));
            break;
        default:
            break;
        }
    }
    return 0;
}

int32_t AlsaCard::Get(int32_t numid, int32_t channel, int32_t& value)
{
    Element* element = nullptr;
    if (int err = ReadElement(numid, channel, element); err < 0)
        return err;
    const auto ch = static_cast<unsigned>(channel);
    switch (element->type) {
    case SND_CTL_ELEM_TYPE_BOOLEAN:
        value = snd_ctl_elem_value_get_boolean(value_.get(), ch);
        return 0;
    case SND_CTL_ELEM_TYPE_INTEGER:
        value = To32(snd_ctl_elem_value_get_integer(value_.get(), ch));
        return 0;
    case SND_CTL_ELEM_TYPE_ENUMERATED:
        value = To32(snd_ctl_elem_value_get_enumerated(value_.get(), ch));
        return 0;
    case SND_CTL_ELEM_TYPE_INTEGER64:
        value = To32(snd_ctl_elem_value_get_integer64(value_.get(), ch));
        return 0;
    case SND_CTL_ELEM_TYPE_BYTES:
        value = snd_ctl_elem_value_get_byte(value_.get(), ch);
        return 0;
    default:
        return -EINVAL;
    }
}

// Reads the control, changes one channel and writes all channels back,
// because ALSA writes a control's values as a whole.
int32_t AlsaCard::Put(int32_t numid, int32_t value, int32_t channel)
{
    Element* element = nullptr;
    if (int err = ReadElement(numid, channel, element); err < 0)
        return err;
    const auto ch = static_cast<unsigned>(channel);
    switch (element->type) {
    case SND_CTL_ELEM_TYPE_BOOLEAN:
        snd_ctl_elem_value_set_boolean(value_.get(), ch, value);
        break;
    case SND_CTL_ELEM_TYPE_INTEGER:
        snd_ctl_elem_value_set_integer(value_.get(), ch, value);
        break;
    case SND_CTL_ELEM_TYPE_ENUMERATED:
        if (value < 0)
            return -EINVAL;
        snd_ctl_elem_value_set_enumerated(value_.get(), ch, static_cast<unsigned>(value));
        break;
    case SND_CTL_ELEM_TYPE_INTEGER64:
        snd_ctl_elem_value_set_integer64(value_.get(), ch, value);
        break;
    case SND_CTL_ELEM_TYPE_BYTES:
        if (value < 0 || value > UCHAR_MAX)
            return -EINVAL;
        snd_ctl_elem_value_set_byte(value_.get(), ch, static_cast<unsigned char>(value));
        break;
    default:
        return -EINVAL;
    }
    // ALSA answers 1 when the value changed; the driver interface 0.
    const int err = Answered(snd_ctl_elem_write(handle_.get(), value_.get()));
    return err < 0 ? err : 0;
}

// alsa-lib names one item per information call: the item is set on the
// information record and the record asked for again.
int32_t AlsaCard::ItemName(int32_t numid, uint32_t item, char* name, std::size_t size)
{
    Element* element = nullptr;
    if (int err = Describe(numid, element); err < 0)
        return err;
    if (element->type != SND_CTL_ELEM_TYPE_ENUMERATED || item >= snd_ctl_elem_info_get_items(info_.get()))
        return -EINVAL;
    snd_ctl_elem_info_set_item(info_.get(), item);
    if (int err = Answered(::snd_ctl_elem_info(handle_.get(), info_.get())); err < 0)
        return err;
    CopyText(name, size, snd_ctl_elem_info_get_item_name(info_.get()));
    return 0;
}

// The TLV read of the kernel (and of alsa-lib's external-control layer)
// fills a buffer of the caller's size; it is asked for once with room for
// the largest scale the kernel hands out, then cut to what the caller has.
int32_t AlsaCard::Tlv(int32_t numid, uint32_t* tlv, uint32_t words)
{
    Element* element = nullptr;
    if (int err = Find(numid, element); err < 0)
        return err;
    using Id = std::unique_ptr<snd_ctl_elem_id_t, Releaser<snd_ctl_elem_id_free>>;
    Id id = Allocate<Id>(snd_ctl_elem_id_malloc);
    if (!id)
        return -ENOMEM;
    snd_ctl_elem_id_set_numid(id.get(), element->alsaNumid);
    constexpr unsigned MaxWords = 1024;
    std::vector<unsigned> buffer(MaxWords, 0);
    if (int err = Answered(snd_ctl_elem_tlv_read(handle_.get(), id.get(), buffer.data(), MaxWords * 4)); err < 0)
        return err;
    const std::size_t used = 2 + (buffer[1] + 3) / 4;
    if (used > MaxWords)
        return -EINVAL;
    if (used > words)
        return -ENOSPC;
    std::copy_n(buffer.begin(), used, tlv);
    return static_cast<int32_t>(used);
}

// --- change events -----------------------------------------------------------

// The events of the kept handle tell whether anything changed since the
// last query. The first query or the first ask for the descriptors
// subscribes; what happened before a query subscribed is not known, so it
// counts as a change. A device that offers no events answers -ENOSYS from
// then on: every pass reads it then.
int32_t AlsaCard::QueryEvents()
{
    const bool known = subscribed_;
    changed_.clear();
    changedNamed_ = false;
    if (int err = Subscribed(); err < 0)
        return err;
    if (!known)
        return 1;
    changedNamed_ = true;
    const int answer = ReadEvents();
    changedNamed_ = changedNamed_ && answer == 1;
    std::sort(changed_.begin(), changed_.end());
    changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
    return answer;
}

int32_t AlsaCard::ChangedControls(int32_t* numids, int32_t space) const
{
    if (!changedNamed_ || changed_.size() > static_cast<std::size_t>(space))
        return subscribeError_ < 0 ? subscribeError_ : -ENOENT;
    std::copy(changed_.begin(), changed_.end(), numids);
    return static_cast<int32_t>(changed_.size());
}

// A value change of a listed control names it; anything else (a control
// added, removed or described anew, an event without a numid) leaves the
// changes unnamed, and every control is read.
void AlsaCard::NoteEvent()
{
    if (!changedNamed_)
        return;
    const unsigned mask = snd_ctl_event_elem_get_mask(event_.get());
    const int32_t numid = numbering_.InterfaceNumid(snd_ctl_event_elem_get_numid(event_.get()));
    const bool valueOnly = mask != SND_CTL_EVENT_MASK_REMOVE && (mask & ~SND_CTL_EVENT_MASK_VALUE) == 0;
    if (snd_ctl_event_get_type(event_.get()) != SND_CTL_EVENT_ELEM || !valueOnly || numid == 0 ||
        changed_.size() >= MostNamedChanges) {
        changedNamed_ = false;
        changed_.clear();
        return;
    }
    changed_.push_back(numid);
}

// The handle's own descriptors, subscribed to its events; what a read of
// the events finds from here on is what happened since this call.
int32_t AlsaCard::PollDescriptors(pollfd* fds, int32_t space)
{
    if (int err = Subscribed(); err < 0)
        return err;
    const std::size_t count = std::min(eventFds_.size(), static_cast<std::size_t>(space));
    std::copy_n(eventFds_.begin(), count, fds);
    return static_cast<int32_t>(count);
}

int AlsaCard::Subscribed()
{
    if (int err = Ready(); err < 0)
        return err;
    if (subscribeError_ == 0 && !subscribed_)
        subscribeError_ = SubscribeEvents();
    return subscribeError_;
}

int AlsaCard::SubscribeEvents()
{
    if (!event_)
        return -ENOMEM;
    // Reading events must not wait when there are none; reads and writes
    // of values are not affected.
    if (int err = snd_ctl_nonblock(handle_.get(), 1); err < 0)
        return err;
    if (int err = snd_ctl_subscribe_events(handle_.get(), 1); err < 0)
        return err == -ENODEV ? err : -ENOSYS;
    const int count = snd_ctl_poll_descriptors_count(handle_.get());
    if (count <= 0)
        return -ENOSYS;
    eventFds_.resize(static_cast<std::size_t>(count));
    if (snd_ctl_poll_descriptors(handle_.get(), eventFds_.data(), static_cast<unsigned>(count)) != count)
        return -ENOSYS;
    subscribed_ = true;
    return 0;
}

// 1 when at least one event was waiting, 0 when none; the events are all
// read, so the next query sees only newer ones.
int AlsaCard::ReadEvents()
{
    if (poll(eventFds_.data(), eventFds_.size(), 0) < 0)
        return -errno;
    unsigned short revents = 0;
    if (int err = snd_ctl_poll_descriptors_revents(handle_.get(), eventFds_.data(),
                                                   static_cast<unsigned>(eventFds_.size()), &revents);
        err < 0)
        return err;
    if (revents & (POLLERR | POLLHUP | POLLNVAL))
        return -EIO;
    if (!(revents & POLLIN))
        return 0;
    int changed = 0;
    for (;;) {
        const int err = snd_ctl_read(handle_.get(), event_.get());
        if (err == -EAGAIN || err == 0)
            return changed;
        if (err < 0)
            return err;
        changed = 1;
        NoteEvent();
    }
}

// --- the backend -------------------------------------------------------------

int32_t ReadVersion()
{
    std::ifstream proc("/proc/asound/version");
    const std::string text{std::istreambuf_iterator<char>(proc), std::istreambuf_iterator<char>()};
    const int32_t driver = ParseAlsaVersion(text);
    return driver >= 0 ? driver : ParseAlsaVersion(snd_asoundlib_version());
}

class AlsaBackend : public Backend {
public:
    AlsaBackend();

    int32_t GetVersion() override { return version_; }
    int32_t GetCards() override { return static_cast<int32_t>(cards_.size()); }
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
    int32_t RescanCards() override;

private:
    int32_t version_;
    bool fixed_ = false;  // KORBELLO_CTL named the one card
    std::vector<std::string> virtualDevices_;
    std::vector<std::unique_ptr<AlsaCard>> cards_;

    void AddNewCards(const std::vector<std::string>& devices);

    AlsaCard* Card(int32_t card);
};

// The virtual card's configuration is loaded after alsa.conf (see
// scripts/vcard-env.sh); without it the device does not exist.
constexpr char VirtualDevice[] = "korbello";

bool VirtualCardDefined()
{
    snd_config_t* node = nullptr;
    return snd_config_update() >= 0 && snd_config && snd_config_search(snd_config, "ctl.korbello", &node) == 0;
}

// The ids of the blocks `state.<id>` of a card file, in the file's order.
std::vector<std::string> CardFileBlocks(const char* path)
{
    std::vector<std::string> ids;
    snd_config_t* top = nullptr;
    snd_input_t* in = nullptr;
    if (snd_config_top(&top) < 0)
        return ids;
    if (snd_input_stdio_open(&in, path, "r") >= 0) {
        const int loaded = snd_config_load(top, in);
        snd_input_close(in);
        snd_config_t* state = nullptr;
        if (loaded >= 0 && snd_config_search(top, "state", &state) >= 0 &&
            snd_config_get_type(state) == SND_CONFIG_TYPE_COMPOUND) {
            snd_config_iterator_t i, next;
            snd_config_for_each(i, next, state) {
                const char* id = nullptr;
                if (snd_config_get_id(snd_config_iterator_entry(i), &id) >= 0 && id)
                    ids.emplace_back(id);
            }
        }
    }
    snd_config_delete(top);
    return ids;
}

// The virtual card's cards: one per block of a card file that holds several
// and names none, else the one card it is. The card checks its file when it
// opens (a hostile one never reaches the listing), so it is opened first.
std::vector<std::string> VirtualCardDevices()
{
    if (!VirtualCardDefined())
        return {};
    const char* file = std::getenv("KORBELLO_VCARD_CARD");
    const char* id = std::getenv("KORBELLO_VCARD_CARD_ID");
    snd_ctl_t* handle = nullptr;
    if (!file || !*file || (id && *id) || snd_ctl_open(&handle, VirtualDevice, 0) < 0)
        return {VirtualDevice};
    snd_ctl_close(handle);
    const std::vector<std::string> blocks = CardFileBlocks(file);
    if (blocks.size() < 2)
        return {VirtualDevice};
    std::vector<std::string> devices;
    for (const std::string& block : blocks)
        devices.push_back(std::string(VirtualDevice) + ":CARD_ID=" + block);
    return devices;
}

std::vector<std::string> HardwareDevices()
{
    std::vector<std::string> devices;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0)
        devices.push_back("hw:" + std::to_string(card));
    return devices;
}

// KORBELLO_CTL names the one card to mix. It counts as a card even when it
// does not open: the user then sees the device's own error code from every
// call on it (such as -ENOENT for a name ALSA does not know), which says more
// than a card count of 0 would. A card file asks for the virtual card, so its
// cards come before the machine's.
AlsaBackend::AlsaBackend() : version_(ReadVersion())
{
    if (const char* device = std::getenv("KORBELLO_CTL"); device && *device) {
        fixed_ = true;
        cards_.push_back(std::make_unique<AlsaCard>(device));
        return;
    }
    virtualDevices_ = VirtualCardDevices();
    const char* file = std::getenv("KORBELLO_VCARD_CARD");
    if (file && *file)
        AddNewCards(virtualDevices_);
    RescanCards();
}

int32_t AlsaBackend::RescanCards()
{
    if (!fixed_) {
        AddNewCards(HardwareDevices());
        AddNewCards(virtualDevices_);
    }
    return GetCards();
}

void AlsaBackend::AddNewCards(const std::vector<std::string>& devices)
{
    for (const std::string& device : devices) {
        const bool known = std::any_of(cards_.begin(), cards_.end(),
                                       [&](const std::unique_ptr<AlsaCard>& card) { return card->Device() == device; });
        if (!known)
            cards_.push_back(std::make_unique<AlsaCard>(device));
    }
}

AlsaCard* AlsaBackend::Card(int32_t card)
{
    if (card < 0 || static_cast<std::size_t>(card) >= cards_.size())
        return nullptr;
    return cards_[static_cast<std::size_t>(card)].get();
}

int32_t AlsaBackend::GetCardInfo(int32_t card, snd_ctl_card_info& info)
{
    AlsaCard* c = Card(card);
    return c ? c->CardInformation(card, info) : -ENODEV;
}

int32_t AlsaBackend::GetControlCount(int32_t card)
{
    AlsaCard* c = Card(card);
    return c ? c->ControlCount() : -ENODEV;
}

const ControlList* AlsaBackend::GetControlList(int32_t card)
{
    AlsaCard* c = Card(card);
    return c ? c->List() : nullptr;
}

int32_t AlsaBackend::GetControlInfo(int32_t card, int32_t numid, snd_ctl_elem_info& info)
{
    AlsaCard* c = Card(card);
    return c ? c->ControlInformation(numid, info) : -ENODEV;
}

int32_t AlsaBackend::GetControlValue(int32_t card, int32_t numid, snd_ctl_elem_value& value)
{
    AlsaCard* c = Card(card);
    return c ? c->ControlValue(numid, value) : -ENODEV;
}

// A value below 0 is returned as it is: the driver interface's callers
// cannot tell it from a failure (uniaud_mixer_read_value can).
int32_t AlsaBackend::GetValue(int32_t card, int32_t numid, int32_t channel)
{
    int32_t value = 0;
    const int32_t err = ReadValue(card, numid, channel, value);
    return err < 0 ? err : value;
}

int32_t AlsaBackend::ReadValue(int32_t card, int32_t numid, int32_t channel, int32_t& value)
{
    AlsaCard* c = Card(card);
    return c ? c->Get(numid, channel, value) : -ENODEV;
}

int32_t AlsaBackend::PutValue(int32_t card, int32_t numid, int32_t value, int32_t channel)
{
    AlsaCard* c = Card(card);
    return c ? c->Put(numid, value, channel) : -ENODEV;
}

int32_t AlsaBackend::GetTlv(int32_t card, int32_t numid, uint32_t* tlv, uint32_t words)
{
    AlsaCard* c = Card(card);
    return c ? c->Tlv(numid, tlv, words) : -ENODEV;
}

int32_t AlsaBackend::GetItemName(int32_t card, int32_t numid, uint32_t item, char* name, std::size_t size)
{
    AlsaCard* c = Card(card);
    return c ? c->ItemName(numid, item, name, size) : -ENODEV;
}

int32_t AlsaBackend::QueryEvents(int32_t card)
{
    AlsaCard* c = Card(card);
    return c ? c->QueryEvents() : -ENODEV;
}

int32_t AlsaBackend::ChangedControls(int32_t card, int32_t* numids, int32_t space)
{
    AlsaCard* c = Card(card);
    return c ? c->ChangedControls(numids, space) : -ENODEV;
}

int32_t AlsaBackend::PollDescriptors(int32_t card, pollfd* fds, int32_t space)
{
    AlsaCard* c = Card(card);
    return c ? c->PollDescriptors(fds, space) : -ENODEV;
}

bool AlsaBackend::CardGone(int32_t card)
{
    AlsaCard* c = Card(card);
    return c && c->Gone();
}

int32_t AlsaBackend::ReopenCard(int32_t card)
{
    AlsaCard* c = Card(card);
    return c ? c->Reopen() : -ENODEV;
}

const char* AlsaBackend::DeviceName(int32_t card)
{
    AlsaCard* c = Card(card);
    return c ? c->Device().c_str() : "";
}

}  // namespace

void SetAlsaErrorSink(std::function<void(const std::string&)> sink)
{
    ErrorSink() = std::move(sink);
    snd_lib_error_set_handler(ForwardAlsaError);
}

int32_t ParseAlsaVersion(std::string_view text)
{
    for (std::size_t at = text.find_first_of("0123456789"); at != std::string_view::npos;
         at = text.find_first_of("0123456789", at + 1)) {
        if (at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1])))
            continue;
        int major = 0;
        int minor = 0;
        const char* end = text.data() + text.size();
        auto [afterMajor, majorError] = std::from_chars(text.data() + at, end, major);
        if (majorError != std::errc() || afterMajor == end || *afterMajor != '.')
            continue;
        auto [afterMinor, minorError] = std::from_chars(afterMajor + 1, end, minor);
        // Larger numbers are no version, and would overflow.
        if (minorError == std::errc() && major < 100000 && minor < 100000)
            return major * 100 + minor;
    }
    return -EINVAL;
}

std::unique_ptr<Backend> MakeAlsaBackend()
{
    snd_lib_error_set_handler(ForwardAlsaError);
    return std::make_unique<AlsaBackend>();
}

}  // namespace uniaud
