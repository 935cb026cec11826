// The Korbello virtual card as an ALSA control plugin. alsa-lib loads it for
// a control device of type "korbello" (see korbello.conf.in) and calls the
// snd_ctl_ext callbacks below; the values live in a StateFile shared by every
// process that opens the card.
//
// alsa-lib is C: no exception may leave a callback, so every callback that
// can allocate catches and answers -ENOMEM.

#include "vcard/ControlTable.h"
#include "vcard/StateFile.h"

#include <alsa/asoundlib.h>
#include <alsa/control_external.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace vcard {
namespace {

// Tests give each run its own card by pointing this at a file of their own.
constexpr const char* StateVariable = "KORBELLO_VCARD_STATE";

struct Options {
    std::string statePath;
    std::string vanishPath;  // while this file exists, the card is gone
    int failNumid = 0;       // every access to this numid fails
    int failWriteNumid = 0;  // writes to this numid fail
    bool failWrites = false;  // every write fails
    int failCode = -EIO;
};

std::string DefaultStatePath()
{
    return "/tmp/korbello-vcard-" + std::to_string(getuid()) + ".state";
}

int ReadString(snd_config_t* node, std::string& into)
{
    const char* text = nullptr;
    const int err = snd_config_get_string(node, &text);
    if (err < 0)
        return err;
    into = text;
    return 0;
}

int ReadInteger(snd_config_t* node, int& into)
{
    long number = 0;
    const int err = snd_config_get_integer(node, &number);
    if (err < 0)
        return err;
    into = static_cast<int>(number);
    return 0;
}

int ReadBool(snd_config_t* node, bool& into)
{
    const int value = snd_config_get_bool(node);
    if (value < 0)
        return value;
    into = value != 0;
    return 0;
}

int ReadField(std::string_view key, snd_config_t* node, Options& options)
{
    if (key == "state")
        return ReadString(node, options.statePath);
    if (key == "vanish_file")
        return ReadString(node, options.vanishPath);
    if (key == "fail_numid")
        return ReadInteger(node, options.failNumid);
    if (key == "fail_write_numid")
        return ReadInteger(node, options.failWriteNumid);
    if (key == "fail_writes")
        return ReadBool(node, options.failWrites);
    if (key == "fail_code")
        return ReadInteger(node, options.failCode);
    return -EINVAL;
}

int ParseOptions(snd_config_t* conf, Options& options)
{
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* node = snd_config_iterator_entry(i);
        const char* id = nullptr;
        if (snd_config_get_id(node, &id) < 0)
            continue;
        const std::string_view key = id;
        if (key == "comment" || key == "type" || key == "hint")
            continue;
        const int err = ReadField(key, node, options);
        if (err < 0) {
            SNDERR("korbello: unknown field or invalid value: %s", id);
            return err;
        }
    }
    if (const char* path = std::getenv(StateVariable); path && *path)
        options.statePath = path;
    if (options.statePath.empty())
        options.statePath = DefaultStatePath();
    if (options.vanishPath.empty())
        options.vanishPath = options.statePath + ".vanished";
    // A failure must fail: code 0 would read as success.
    options.failCode = options.failCode == 0 ? -EIO : -std::abs(options.failCode);
    return 0;
}

class VirtualCard {
public:
    explicit VirtualCard(Options options) : options_(std::move(options)) {}
    VirtualCard(const VirtualCard&) = delete;
    VirtualCard& operator=(const VirtualCard&) = delete;
    ~VirtualCard();

    int Start(const char* name, int mode);
    snd_ctl_t* Handle() const { return ext_.handle; }

    static const snd_ctl_ext_callback_t Callbacks;

private:
    snd_ctl_ext_t ext_{};
    Options options_;
    StateFile state_;
    int inotifyFd_ = -1;
    int watch_ = -1;
    std::vector<Slot> reported_;  // values as last reported to event readers
    std::deque<unsigned> pendingEvents_;

    static VirtualCard& Of(snd_ctl_ext_t* ext) { return *static_cast<VirtualCard*>(ext->private_data); }
    static const VirtualControl* ControlOf(snd_ctl_ext_key_t key);

    bool Vanished() const { return access(options_.vanishPath.c_str(), F_OK) == 0; }
    int Refusal(snd_ctl_ext_key_t key, bool writing) const;
    int ReadValues(snd_ctl_ext_key_t key, Slot& values) const;
    int WriteValues(snd_ctl_ext_key_t key, const Slot& values);
    void Subscribe(bool on);
    int NextEvent(snd_ctl_elem_id_t* id, unsigned* mask);
    void CollectChanges();

    static void CbClose(snd_ctl_ext_t* ext);
    static int CbElemCount(snd_ctl_ext_t* ext);
    static int CbElemList(snd_ctl_ext_t* ext, unsigned offset, snd_ctl_elem_id_t* id);
    static snd_ctl_ext_key_t CbFindElem(snd_ctl_ext_t* ext, const snd_ctl_elem_id_t* id);
    static int CbGetAttribute(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int* type, unsigned* access,
                              unsigned* count);
    static int CbGetIntegerInfo(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* min, long* max, long* step);
    static int CbGetEnumeratedInfo(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned* items);
    static int CbGetEnumeratedName(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned item, char* name,
                                   size_t size);
    static int CbReadInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value);
    static int CbReadEnumerated(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned* items);
    static int CbWriteInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value);
    static int CbWriteEnumerated(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned* items);
    static void CbSubscribeEvents(snd_ctl_ext_t* ext, int subscribe);
    static int CbReadEvent(snd_ctl_ext_t* ext, snd_ctl_elem_id_t* id, unsigned* mask);
};

void CopyName(char* target, std::size_t size, const char* text)
{
    const std::size_t n = std::min(size - 1, std::strlen(text));
    std::memcpy(target, text, n);
    target[n] = '\0';
}

std::vector<Slot> Defaults()
{
    std::vector<Slot> slots;
    for (const VirtualControl& c : Controls())
        slots.push_back(c.initial);
    return slots;
}

VirtualCard::~VirtualCard()
{
    if (inotifyFd_ >= 0)
        close(inotifyFd_);
}

int VirtualCard::Start(const char* name, int mode)
{
    if (Vanished())
        return -ENODEV;
    const std::vector<Slot> defaults = Defaults();
    int err = state_.Open(options_.statePath, TableSignature(), defaults);
    if (err < 0) {
        SNDERR("korbello: cannot open the state file %s: %s", options_.statePath.c_str(), snd_strerror(err));
        return err;
    }
    inotifyFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);

    ext_.version = SND_CTL_EXT_VERSION;
    ext_.card_idx = -1;
    CopyName(ext_.id, sizeof ext_.id, "Korbello");
    CopyName(ext_.driver, sizeof ext_.driver, "Korbello");
    CopyName(ext_.name, sizeof ext_.name, "Korbello Virtual Card");
    CopyName(ext_.longname, sizeof ext_.longname, "Korbello Virtual Card (ALSA control plugin)");
    CopyName(ext_.mixername, sizeof ext_.mixername, "Korbello Virtual Codec");
    ext_.poll_fd = inotifyFd_;
    ext_.callback = &Callbacks;
    ext_.private_data = this;
    return snd_ctl_ext_create(&ext_, name, mode);
}

const VirtualControl* VirtualCard::ControlOf(snd_ctl_ext_key_t key)
{
    return key < Controls().size() ? &Controls()[key] : nullptr;
}

int VirtualCard::Refusal(snd_ctl_ext_key_t key, bool writing) const
{
    if (Vanished())
        return -ENODEV;
    const auto numid = static_cast<long>(key) + 1;
    if (numid == options_.failNumid)
        return options_.failCode;
    if (writing && (options_.failWrites || numid == options_.failWriteNumid))
        return options_.failCode;
    return 0;
}

int VirtualCard::ReadValues(snd_ctl_ext_key_t key, Slot& values) const
{
    if (!ControlOf(key))
        return -ENOENT;
    const int refusal = Refusal(key, false);
    return refusal < 0 ? refusal : state_.Read(static_cast<unsigned>(key), values);
}

// Answers 1 when the values changed and 0 when they were already set, as
// kernel drivers do.
int VirtualCard::WriteValues(snd_ctl_ext_key_t key, const Slot& values)
{
    const VirtualControl* control = ControlOf(key);
    if (!control)
        return -ENOENT;
    if (int refusal = Refusal(key, true); refusal < 0)
        return refusal;
    // alsa-lib's external-control layer does not check the access flags.
    if (!control->writable)
        return -EPERM;
    const long max = control->type == SND_CTL_ELEM_TYPE_ENUMERATED ? static_cast<long>(control->items.size()) - 1
                                                                   : control->max;
    for (unsigned ch = 0; ch < control->count; ++ch) {
        if (values[ch] < control->min || values[ch] > max)
            return -EINVAL;
    }
    Slot current{};
    if (int err = state_.Read(static_cast<unsigned>(key), current); err < 0)
        return err;
    if (std::equal(values.begin(), values.begin() + control->count, current.begin()))
        return 0;
    const int err = state_.Write(static_cast<unsigned>(key), values);
    return err < 0 ? err : 1;
}

void VirtualCard::Subscribe(bool on)
{
    if (inotifyFd_ < 0)
        return;
    if (on && watch_ < 0) {
        reported_ = Defaults();
        for (unsigned key = 0; key < reported_.size(); ++key)
            state_.Read(key, reported_[key]);
        watch_ = inotify_add_watch(inotifyFd_, options_.statePath.c_str(), IN_MODIFY);
    } else if (!on && watch_ >= 0) {
        inotify_rm_watch(inotifyFd_, watch_);
        watch_ = -1;
        pendingEvents_.clear();
    }
}

// Every write to the state file wakes the poll descriptor; the controls
// whose values differ from what was last reported become value events.
void VirtualCard::CollectChanges()
{
    alignas(inotify_event) char buffer[4096];
    bool modified = false;
    while (read(inotifyFd_, buffer, sizeof buffer) > 0)
        modified = true;
    if (!modified)
        return;
    for (unsigned key = 0; key < reported_.size(); ++key) {
        Slot now{};
        if (state_.Read(key, now) == 0 && now != reported_[key]) {
            reported_[key] = now;
            pendingEvents_.push_back(key);
        }
    }
}

int VirtualCard::NextEvent(snd_ctl_elem_id_t* id, unsigned* mask)
{
    if (Vanished())
        return -ENODEV;
    if (pendingEvents_.empty() && watch_ >= 0)
        CollectChanges();
    if (pendingEvents_.empty())
        return -EAGAIN;
    const unsigned key = pendingEvents_.front();
    pendingEvents_.pop_front();
    CbElemList(&ext_, key, id);
    snd_ctl_elem_id_set_numid(id, key + 1);
    *mask = SND_CTL_EVENT_MASK_VALUE;
    return 1;
}

void VirtualCard::CbClose(snd_ctl_ext_t* ext)
{
    delete &Of(ext);
}

int VirtualCard::CbElemCount(snd_ctl_ext_t* ext)
{
    return Of(ext).Vanished() ? -ENODEV : static_cast<int>(Controls().size());
}

int VirtualCard::CbElemList(snd_ctl_ext_t*, unsigned offset, snd_ctl_elem_id_t* id)
{
    const VirtualControl* control = ControlOf(offset);
    if (!control)
        return -EINVAL;
    snd_ctl_elem_id_set_interface(id, control->iface);
    snd_ctl_elem_id_set_name(id, control->name);
    snd_ctl_elem_id_set_index(id, control->index);
    return 0;
}

snd_ctl_ext_key_t VirtualCard::CbFindElem(snd_ctl_ext_t*, const snd_ctl_elem_id_t* id)
{
    const unsigned numid = snd_ctl_elem_id_get_numid(id);
    if (numid > 0)
        return numid <= Controls().size() ? numid - 1 : SND_CTL_EXT_KEY_NOT_FOUND;
    const auto controls = Controls();
    const auto found = std::find_if(controls.begin(), controls.end(), [id](const VirtualControl& c) {
        return c.iface == snd_ctl_elem_id_get_interface(id) && c.index == snd_ctl_elem_id_get_index(id) &&
               std::strcmp(c.name, snd_ctl_elem_id_get_name(id)) == 0 && snd_ctl_elem_id_get_device(id) == 0 &&
               snd_ctl_elem_id_get_subdevice(id) == 0;
    });
    return found == controls.end() ? SND_CTL_EXT_KEY_NOT_FOUND : static_cast<snd_ctl_ext_key_t>(found - controls.begin());
}

int VirtualCard::CbGetAttribute(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int* type, unsigned* access,
                                unsigned* count)
{
    const VirtualControl* control = ControlOf(key);
    if (!control)
        return -ENOENT;
    if (int refusal = Of(ext).Refusal(key, false); refusal < 0)
        return refusal;
    *type = control->type;
    *access = control->writable ? SND_CTL_EXT_ACCESS_READWRITE : SND_CTL_EXT_ACCESS_READ;
    *count = control->count;
    return 0;
}

int VirtualCard::CbGetIntegerInfo(snd_ctl_ext_t*, snd_ctl_ext_key_t key, long* min, long* max, long* step)
{
    const VirtualControl* control = ControlOf(key);
    if (!control)
        return -ENOENT;
    *min = control->min;
    *max = control->max;
    *step = control->step;
    return 0;
}

int VirtualCard::CbGetEnumeratedInfo(snd_ctl_ext_t*, snd_ctl_ext_key_t key, unsigned* items)
{
    const VirtualControl* control = ControlOf(key);
    if (!control)
        return -ENOENT;
    *items = static_cast<unsigned>(control->items.size());
    return 0;
}

int VirtualCard::CbGetEnumeratedName(snd_ctl_ext_t*, snd_ctl_ext_key_t key, unsigned item, char* name,
                                     size_t size)
{
    const VirtualControl* control = ControlOf(key);
    if (!control || item >= control->items.size() || size == 0)
        return -EINVAL;
    CopyName(name, size, control->items[item]);
    return 0;
}

int VirtualCard::CbReadInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value)
{
    Slot values{};
    if (int err = Of(ext).ReadValues(key, values); err < 0)
        return err;
    std::copy_n(values.begin(), ControlOf(key)->count, value);
    return 0;
}

int VirtualCard::CbReadEnumerated(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned* items)
{
    Slot values{};
    if (int err = Of(ext).ReadValues(key, values); err < 0)
        return err;
    for (unsigned ch = 0; ch < ControlOf(key)->count; ++ch)
        items[ch] = static_cast<unsigned>(values[ch]);
    return 0;
}

int VirtualCard::CbWriteInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value)
{
    const VirtualControl* control = ControlOf(key);
    if (!control)
        return -ENOENT;
    Slot values{};
    for (unsigned ch = 0; ch < control->count; ++ch) {
        // A value outside 32 bits is out of every range of this card.
        if (value[ch] < INT32_MIN || value[ch] > INT32_MAX)
            return -EINVAL;
        values[ch] = static_cast<int32_t>(value[ch]);
    }
    return Of(ext).WriteValues(key, values);
}

int VirtualCard::CbWriteEnumerated(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned* items)
{
    const VirtualControl* control = ControlOf(key);
    if (!control)
        return -ENOENT;
    Slot values{};
    for (unsigned ch = 0; ch < control->count; ++ch) {
        if (items[ch] > INT32_MAX)
            return -EINVAL;
        values[ch] = static_cast<int32_t>(items[ch]);
    }
    return Of(ext).WriteValues(key, values);
}

void VirtualCard::CbSubscribeEvents(snd_ctl_ext_t* ext, int subscribe)
{
    try {
        Of(ext).Subscribe(subscribe != 0);
    } catch (...) {
        // Out of memory: no events then, the values are still read on demand.
    }
}

int VirtualCard::CbReadEvent(snd_ctl_ext_t* ext, snd_ctl_elem_id_t* id, unsigned* mask)
{
    try {
        return Of(ext).NextEvent(id, mask);
    } catch (...) {
        return -ENOMEM;
    }
}

const snd_ctl_ext_callback_t VirtualCard::Callbacks = [] {
    snd_ctl_ext_callback_t cb{};
    cb.close = CbClose;
    cb.elem_count = CbElemCount;
    cb.elem_list = CbElemList;
    cb.find_elem = CbFindElem;
    cb.get_attribute = CbGetAttribute;
    cb.get_integer_info = CbGetIntegerInfo;
    cb.get_enumerated_info = CbGetEnumeratedInfo;
    cb.get_enumerated_name = CbGetEnumeratedName;
    cb.read_integer = CbReadInteger;
    cb.read_enumerated = CbReadEnumerated;
    cb.write_integer = CbWriteInteger;
    cb.write_enumerated = CbWriteEnumerated;
    cb.subscribe_events = CbSubscribeEvents;
    cb.read_event = CbReadEvent;
    return cb;
}();

int Open(snd_ctl_t** handle, const char* name, snd_config_t* conf, int mode) noexcept
{
    try {
        Options options;
        if (int err = ParseOptions(conf, options); err < 0)
            return err;
        auto card = std::make_unique<VirtualCard>(std::move(options));
        if (int err = card->Start(name, mode); err < 0)
            return err;
        *handle = card->Handle();
        // From here on alsa-lib owns the card and frees it through CbClose.
        card.release();
        return 0;
    } catch (...) {
        return -ENOMEM;
    }
}

}  // namespace
}  // namespace vcard

#pragma GCC visibility push(default)
extern "C" SND_CTL_PLUGIN_DEFINE_FUNC(korbello)
{
    (void)root;
    return vcard::Open(handlep, name, conf, mode);
}
extern "C" {
SND_CTL_PLUGIN_SYMBOL(korbello)
}
#pragma GCC visibility pop
