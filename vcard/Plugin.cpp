// The Korbello virtual card as an ALSA control plugin. alsa-lib loads it for
// a control device of type "korbello" (see korbello.conf.in) and calls the
// snd_ctl_ext callbacks below; the values live in a StateFile shared by every
// process that opens the card.
//
// alsa-lib is C: no exception may leave a callback, so every callback that
// can allocate catches and answers -ENOMEM.

#include "vcard/CardFile.h"
#include "vcard/ControlTable.h"
#include "vcard/StateFile.h"

#include <alsa/asoundlib.h>
#include <alsa/control_external.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcard {
namespace {

// Tests give each run its own card by pointing this at a file of their own.
constexpr const char* StateVariable = "KORBELLO_VCARD_STATE";
// A real card's control set, from a file `alsactl store` wrote, and the
// block of it to use.
constexpr const char* CardVariable = "KORBELLO_VCARD_CARD";
constexpr const char* CardIdVariable = "KORBELLO_VCARD_CARD_ID";

// What one open of the device asks for, filled in by ParseOptions. Both numids count positions on
// the card from 1, so the default 0 matches no control. Once parsed, statePath and vanishPath are
// not empty and failCode is negative, which Refusal's callers rely on when they test for a result
// below 0.
struct Options {
    std::string statePath;
    std::string cardFile;    // empty: the built-in table
    std::string cardId;      // empty: the file's first block
    std::string vanishPath;  // while this file exists, the card is gone
    int failNumid = 0;       // every access to this numid fails
    int failWriteNumid = 0;  // writes to this numid fail
    bool failWrites = false;  // every write fails
    int failCode = -EIO;
};

// The user's own directories: a fixed name in /tmp could be taken first,
// or planted as a link, by anyone.
std::string DefaultStatePath()
{
    constexpr const char* Name = "korbello-vcard.state";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return std::string(runtime) + "/" + Name;
    std::string cache;
    if (const char* xdgCache = std::getenv("XDG_CACHE_HOME"); xdgCache && xdgCache[0] == '/')
        cache = xdgCache;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        cache = std::string(home) + "/.cache";
    else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
        cache = std::string(user->pw_dir) + "/.cache";
    else
        return Name;  // no home at all: the current directory
    mkdir(cache.c_str(), 0700);  // an existing one is left as it is
    return cache + "/" + Name;
}

// Copies the text, since the pointer refers to memory of the configuration node. On failure `into`
// keeps its default, as in the two readers below.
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
    // One int carries both answers: 0 or 1 is the value, anything negative an error code.
    const int value = snd_config_get_bool(node);
    if (value < 0)
        return value;
    into = value != 0;
    return 0;
}

// Maps a configuration key to its option. An unknown key gives -EINVAL, which ends ParseOptions
// and with it the open, so a misspelt field does not pass unnoticed.
int ReadField(std::string_view key, snd_config_t* node, Options& options)
{
    if (key == "state")
        return ReadString(node, options.statePath);
    if (key == "vanish_file")
        return ReadString(node, options.vanishPath);
    if (key == "card_file")
        return ReadString(node, options.cardFile);
    if (key == "card_id")
        return ReadString(node, options.cardId);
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

void OverrideFromEnvironment(const char* variable, std::string& field)
{
    // A variable that is set but empty counts as not set, so it cannot blank out a configured
    // field.
    if (const char* value = std::getenv(variable); value && *value)
        field = value;
}

// The card file's name without its folder, and the block's id, as letters,
// digits, dots, dashes and underscores.
std::string StateSuffix(const std::string& cardFile, const std::string& cardId)
{
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // string. A file "/etc/my card.state" with the id "Intel" becomes "my_card.state.Intel".
    std::string suffix = cardFile.substr(cardFile.find_last_of('/') + 1);
    if (!cardId.empty())
        suffix += "." + cardId;
    for (char& c : suffix) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            c = '_';
    }
    return suffix;
}

// Reads the device's fields first and then lets the environment replace the state path and card
// file, while a card id from the environment only fills a gap. The defaults come last because they
// depend on the outcome. fail_code may have either sign: 5 and -5 both end up as -5.
int ParseOptions(snd_config_t* conf, Options& options)
{
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* node = snd_config_iterator_entry(i);
        const char* id = nullptr;
        if (snd_config_get_id(node, &id) < 0)
            continue;
        const std::string_view key = id;
        // Keys that may stand in a device definition without being options of this plugin.
        if (key == "comment" || key == "type" || key == "hint")
            continue;
        const int err = ReadField(key, node, options);
        if (err < 0) {
            SNDERR("korbello: unknown field or invalid value: %s", id);
            return err;
        }
    }
    OverrideFromEnvironment(StateVariable, options.statePath);
    OverrideFromEnvironment(CardVariable, options.cardFile);
    // The device's own block (korbello:CARD_ID=...) is the more specific.
    if (options.cardId.empty())
        OverrideFromEnvironment(CardIdVariable, options.cardId);
    if (options.statePath.empty())
        options.statePath = DefaultStatePath();
    // Has to run before the card's suffix is added below: the default vanish file is then the same
    // whichever card file is in use. A state path of "/tmp/a.state" gives "/tmp/a.state.vanished",
    // while the values may go to "/tmp/a.state.asound.state.Intel".
    if (options.vanishPath.empty())
        options.vanishPath = options.statePath + ".vanished";
    // One state file per card file, so that switching between cards keeps
    // each card's values.
    if (!options.cardFile.empty())
        options.statePath += "." + StateSuffix(options.cardFile, options.cardId);
    // A failure must fail: code 0 would read as success.
    options.failCode = options.failCode == 0 ? -EIO : -std::abs(options.failCode);
    return 0;
}

class VirtualCard {
public:
    explicit VirtualCard(Options options) : options_(std::move(options)) {}
    // The object must stay at its address: ext_.private_data points to it, and alsa-lib is given
    // the address of ext_.
    VirtualCard(const VirtualCard&) = delete;
    VirtualCard& operator=(const VirtualCard&) = delete;
    ~VirtualCard();

    int Start(const char* name, int mode);
    snd_ctl_t* Handle() const { return ext_.handle; }

    static const snd_ctl_ext_callback_t Callbacks;

private:
    snd_ctl_ext_t ext_{};
    Options options_;
    std::string cardId_;
    std::vector<VirtualControl> controls_;
    StateFile state_;
    int inotifyFd_ = -1;
    int watch_ = -1;       // the state file, while events are subscribed
    int vanishWatch_ = -1;  // the folder of the vanish file
    std::string vanishName_;
    bool vanished_ = false;
    // Every slot's values as last reported to event readers, and the read
    // that compares with them (StateFile::ReadAll), kept for its memory:
    // a look for changes allocates nothing, whatever the card's size.
    std::vector<int64_t> reported_;
    std::vector<int64_t> seen_;
    // Keys, oldest first. A control that changes again while its first event still waits is queued
    // a second time.
    std::deque<unsigned> pendingEvents_;

    static VirtualCard& Of(snd_ctl_ext_t* ext) { return *static_cast<VirtualCard*>(ext->private_data); }
    static const VirtualControl* ControlOf(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key);
    static unsigned NumidOf(snd_ctl_ext_key_t key) { return static_cast<unsigned>(key + 1); }
    snd_ctl_ext_key_t KeyOfNumid(unsigned numid) const;
    int FillId(snd_ctl_ext_key_t key, snd_ctl_elem_id_t* id) const;

    int LoadControls();
    void Describe();
    bool Vanished() const { return vanished_; }
    void WatchVanishFile();
    bool DrainNotifications();
    int Revents(unsigned short* revents);
    int Refusal(snd_ctl_ext_key_t key, bool writing) const;
    int ReadValues(snd_ctl_ext_key_t key, Values& values) const;
    int WriteValues(snd_ctl_ext_key_t key, const Values& values);
    void Subscribe(bool on);
    int NextEvent(snd_ctl_elem_id_t* id, unsigned* mask);
    void CollectChanges();

    // Reads a control's values and hands them to `deliver`; no exception
    // leaves, as the callers are alsa-lib's C callbacks.
    template <typename Deliver>
    static int Read(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, Deliver deliver) noexcept;
    // Collects a control's new values from `fetch(i)` and writes them.
    template <typename Fetch>
    static int Write(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, Fetch fetch) noexcept;

    static void CbClose(snd_ctl_ext_t* ext);
    static int CbElemCount(snd_ctl_ext_t* ext);
    static int CbElemList(snd_ctl_ext_t* ext, unsigned offset, snd_ctl_elem_id_t* id);
    static snd_ctl_ext_key_t CbFindElem(snd_ctl_ext_t* ext, const snd_ctl_elem_id_t* id);
    static int CbGetAttribute(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int* type, unsigned* access,
                              unsigned* count);
    static int CbGetIntegerInfo(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* min, long* max, long* step);
    static int CbGetInteger64Info(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int64_t* min, int64_t* max,
                                  int64_t* step);
    static int CbGetEnumeratedInfo(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned* items);
    static int CbGetEnumeratedName(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned item, char* name,
                                   size_t size);
    static int CbReadInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value);
    static int CbReadInteger64(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int64_t* value);
    static int CbReadEnumerated(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned* items);
    static int CbReadBytes(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned char* data, size_t size);
    static int CbReadIec958(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, snd_aes_iec958_t* iec958);
    static int CbWriteInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value);
    static int CbWriteInteger64(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int64_t* value);
    static int CbWriteEnumerated(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned* items);
    static int CbWriteBytes(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned char* data, size_t size);
    static int CbWriteIec958(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, snd_aes_iec958_t* iec958);
    static void CbSubscribeEvents(snd_ctl_ext_t* ext, int subscribe);
    static int CbReadEvent(snd_ctl_ext_t* ext, snd_ctl_elem_id_t* id, unsigned* mask);
    static int CbTlv(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int opFlag, unsigned numid, unsigned* tlv,
                     unsigned tlvSize);
    static int CbPollRevents(snd_ctl_ext_t* ext, struct pollfd* fds, unsigned nfds, unsigned short* revents);
};

// Cuts the text to fit and always terminates it: 20 characters in a field of 16 bytes keep the
// first 15. `size` must be at least 1, or size - 1 would wrap around.
void CopyName(char* target, std::size_t size, const std::string& text)
{
    const std::size_t n = std::min(size - 1, text.size());
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

VirtualCard::~VirtualCard()
{
    // Closing the descriptor also removes both of its watches, so neither needs removing by
    // itself.
    if (inotifyFd_ >= 0)
        close(inotifyFd_);
}

int VirtualCard::LoadControls()
{
    if (options_.cardFile.empty()) {
        controls_ = BuiltInControls();
        return 0;
    }
    CardFileCard card;
    // The results are taken over before the code is looked at; on failure Start gives up, and the
    // card with them.
    const int err = LoadCardFile(options_.cardFile, options_.cardId, card);
    cardId_ = card.id;
    controls_ = std::move(card.controls);
    return err;
}

// Fills in the identity clients see. It needs cardId_, so LoadControls must have run; with the
// built-in table that id is empty and the fixed names are used. A file "/etc/asound.state" with
// the block "Intel" gives the long name "Korbello Virtual Card (asound.state, Intel)".
void VirtualCard::Describe()
{
    ext_.version = SND_CTL_EXT_VERSION;
    ext_.card_idx = -1;
    CopyName(ext_.id, sizeof ext_.id, cardId_.empty() ? "Korbello" : cardId_);
    CopyName(ext_.driver, sizeof ext_.driver, "Korbello");
    CopyName(ext_.name, sizeof ext_.name, "Korbello Virtual Card");
    const std::string source = options_.cardFile.empty()
                                   ? std::string("ALSA control plugin")
                                   : options_.cardFile.substr(options_.cardFile.find_last_of('/') + 1) + ", " + cardId_;
    CopyName(ext_.longname, sizeof ext_.longname, "Korbello Virtual Card (" + source + ")");
    CopyName(ext_.mixername, sizeof ext_.mixername, cardId_.empty() ? "Korbello Virtual Codec" : cardId_);
}

// Brings the card up in dependent steps: the controls give the signature and defaults the state
// file is opened with, and the descriptor must exist before the vanish watch and poll_fd can use
// it. Registering with alsa-lib comes last, when ext_ is complete. After an error the caller
// destroys the object.
int VirtualCard::Start(const char* name, int mode)
{
    // The watch set up later reports only changes, so a vanish file that is already there has to
    // be looked for here.
    if (access(options_.vanishPath.c_str(), F_OK) == 0)
        return -ENODEV;
    if (int err = LoadControls(); err < 0)
        return err;
    std::vector<Values> defaults;
    // Same order as controls_, so that a key finds its values in the state file.
    for (const VirtualControl& c : controls_)
        defaults.push_back(c.initial);
    int err = state_.Open(options_.statePath, TableSignature(controls_), defaults);
    if (err < 0) {
        SNDERR("korbello: cannot open the state file %s: %s", options_.statePath.c_str(), snd_strerror(err));
        return err;
    }
    // A failure here does not stop the open: the descriptor stays -1, the watches are skipped, and
    // values can still be read and written, but no change is noticed.
    inotifyFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    WatchVanishFile();
    Describe();
    ext_.poll_fd = inotifyFd_;
    ext_.callback = &Callbacks;
    ext_.private_data = this;
    // Asked for by controls whose access has SND_CTL_EXT_ACCESS_TLV_CALLBACK.
    ext_.tlv.c = CbTlv;
    return snd_ctl_ext_create(&ext_, name, mode);
}

// nullptr for a key past the end, which includes SND_CTL_EXT_KEY_NOT_FOUND.
const VirtualControl* VirtualCard::ControlOf(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key)
{
    const std::vector<VirtualControl>& controls = Of(ext).controls_;
    return key < controls.size() ? &controls[key] : nullptr;
}

// alsa-lib numbers an external plugin's controls by position: the control
// at key k has numid k + 1.
snd_ctl_ext_key_t VirtualCard::KeyOfNumid(unsigned numid) const
{
    // Numid 0 means "not given" in ALSA, so it must be excluded before the subtraction. On a card
    // of 24 controls, 1 gives key 0, 24 gives key 23 and 25 is not found.
    return numid >= 1 && numid <= controls_.size() ? numid - 1 : SND_CTL_EXT_KEY_NOT_FOUND;
}

// Decides whether an access must fail, before any value is touched. A vanished card outranks the
// simulated failures, so its code is -ENODEV whatever fail_code says. fail_numid covers reads and
// writes, the other two options writes only. 0 means go ahead.
int VirtualCard::Refusal(snd_ctl_ext_key_t key, bool writing) const
{
    if (Vanished())
        return -ENODEV;
    const auto numid = static_cast<long>(NumidOf(key));
    if (numid == options_.failNumid)
        return options_.failCode;
    if (writing && (options_.failWrites || numid == options_.failWriteNumid))
        return options_.failCode;
    return 0;
}

int VirtualCard::ReadValues(snd_ctl_ext_key_t key, Values& values) const
{
    if (key >= controls_.size())
        return -ENOENT;
    if (int refusal = Refusal(key, false); refusal < 0)
        return refusal;
    // The size has to be set from ValueCount rather than count: an IEC958 control has a count of 1
    // but stores every byte of its structure.
    values.resize(ValueCount(controls_[key]));
    return state_.Read(static_cast<unsigned>(key), values);
}

// Answers 1 when the values changed and 0 when they were already set, as
// kernel drivers do.
int VirtualCard::WriteValues(snd_ctl_ext_key_t key, const Values& values)
{
    if (key >= controls_.size())
        return -ENOENT;
    if (int refusal = Refusal(key, true); refusal < 0)
        return refusal;
    const VirtualControl& control = controls_[key];
    // alsa-lib's external-control layer does not check the access flags.
    if (!(control.access & SND_CTL_EXT_ACCESS_WRITE))
        return -EPERM;
    const int64_t max = MaxValue(control);
    // One value out of range refuses the whole set, so a control is not left half changed: {58,
    // 88} on a 0..87 volume gives -EINVAL and neither channel moves.
    if (std::any_of(values.begin(), values.end(), [&](int64_t v) { return v < control.min || v > max; }))
        return -EINVAL;
    Values current(values.size());
    // Compares with the shared file rather than a copy of its own, as another process may have
    // written since. Equal values skip the write, so they wake no watcher.
    if (int err = state_.Read(static_cast<unsigned>(key), current); err < 0)
        return err;
    if (current == values)
        return 0;
    const int err = state_.Write(static_cast<unsigned>(key), values);
    return err < 0 ? err : 1;
}

// Starts or stops the watch on the state file. watch_ doubles as the subscribed flag, so repeating
// a call with the same argument does nothing.
void VirtualCard::Subscribe(bool on)
{
    if (inotifyFd_ < 0)
        return;
    if (on && watch_ < 0) {
        // The baseline for later comparisons: only what differs from it becomes an event. If it
        // cannot be read it is left empty, and the first change then reports every control that
        // has values.
        if (state_.ReadAll(reported_) < 0)
            reported_.clear();
        watch_ = inotify_add_watch(inotifyFd_, options_.statePath.c_str(), IN_MODIFY);
    } else if (!on && watch_ >= 0) {
        // Only the state file's watch goes; the folder's stays, so a card without subscribers
        // still learns that it vanished.
        inotify_rm_watch(inotifyFd_, watch_);
        watch_ = -1;
        pendingEvents_.clear();
    }
}

// A real card's unplug shows on its descriptor, and every call on it fails
// from then on. The virtual card's vanish file is watched through the
// folder it appears in, and the card learns of it when its descriptor is
// read, so that no call has to look for the file.
void VirtualCard::WatchVanishFile()
{
    const std::string& path = options_.vanishPath;
    const std::size_t slash = path.find_last_of('/');
    // The file itself cannot be watched while it does not exist. "/tmp/x.gone" splits into "/tmp"
    // and "x.gone"; "/gone" keeps "/" as its folder through the max with 1; a bare "gone" is
    // looked for in ".".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
    vanishName_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (inotifyFd_ >= 0)
        vanishWatch_ = inotify_add_watch(inotifyFd_, folder.c_str(),
                                         IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
}

// Reads what the descriptor reported: the vanish file coming and going, and
// whether the state file was written. True when it was.
bool VirtualCard::DrainNotifications()
{
    // The kernel writes event headers straight into this buffer, which therefore needs their
    // alignment. 4096 bytes hold several events, even with names.
    alignas(inotify_event) char buffer[4096];
    bool modified = false;
    // Reads until the non-blocking descriptor has nothing left, which ends the loop with -1, as
    // does a descriptor that was never opened. Leaving events behind would keep it readable and
    // wake pollers again.
    for (ssize_t got; (got = read(inotifyFd_, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in length: `len` counts the name with its padding, and is 0 for a watch
            // on a file. Stepping on before the event is handled is fine, since the pointer still
            // refers to the buffer.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // Must be tested first: an overflow event has the descriptor -1, which would equal
            // watch_ while nobody is subscribed. Since notices were lost, both facts are
            // established anew: the vanish file is looked up, and the state file is taken as
            // written.
            if (event->mask & IN_Q_OVERFLOW) {
                vanished_ = access(options_.vanishPath.c_str(), F_OK) == 0;
                modified = true;
            } else if (event->wd == watch_) {
                modified = true;
            } else if (event->wd == vanishWatch_ && event->len > 0 && vanishName_ == event->name) {
                // Created or moved in means gone, deleted or moved away means back. The last event
                // in the buffer decides, so a file made and removed between two reads leaves the
                // card present.
                vanished_ = (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0;
            }
        }
    }
    return modified;
}

// Every write to the state file wakes the poll descriptor; the controls
// whose values differ from what was last reported become value events.
void VirtualCard::CollectChanges()
{
    if (!DrainNotifications() || watch_ < 0 || state_.ReadAll(seen_) < 0)
        return;
    // Without values as last reported (their read failed), every slot changed.
    const bool known = reported_.size() == seen_.size();
    for (unsigned key = 0; key < state_.SlotCount(); ++key) {
        const auto begin = static_cast<std::ptrdiff_t>(state_.SlotStart(key));
        const auto end = static_cast<std::ptrdiff_t>(state_.SlotStart(key + 1));
        if (!known || !std::equal(seen_.begin() + begin, seen_.begin() + end, reported_.begin() + begin))
            pendingEvents_.push_back(key);
    }
    reported_.swap(seen_);
}

// Answers 1 with an event, -EAGAIN when none waits and -ENODEV once the card has vanished, even if
// events are still queued. Changes are collected only when the queue is empty, so one collection
// can serve several calls.
int VirtualCard::NextEvent(snd_ctl_elem_id_t* id, unsigned* mask)
{
    if (pendingEvents_.empty() && watch_ >= 0)
        CollectChanges();
    if (Vanished())
        return -ENODEV;
    if (pendingEvents_.empty())
        return -EAGAIN;
    const unsigned key = pendingEvents_.front();
    pendingEvents_.pop_front();
    // FillId leaves the numid alone, so it is set separately. The result need not be checked:
    // queued keys are positions in the state file, which was opened with one entry per control.
    FillId(key, id);
    snd_ctl_elem_id_set_numid(id, NumidOf(key));
    *mask = SND_CTL_EVENT_MASK_VALUE;
    return 1;
}

// A card that went reports an error and a hang-up, as an unplugged one's
// descriptor does; otherwise it is readable while events wait.
int VirtualCard::Revents(unsigned short* revents)
{
    // Runs first because it both notices a vanish file and queues the events tested below. A
    // wake-up that changed nothing to report, such as another file appearing in the watched
    // folder, ends with 0.
    CollectChanges();
    if (Vanished())
        *revents = POLLERR | POLLHUP;
    else
        *revents = pendingEvents_.empty() ? 0 : POLLIN;
    return 0;
}

// The shared path of all value reads: the callbacks differ only in how `deliver` stores one value
// in alsa-lib's buffer. It is first called after the whole read has succeeded, so a failure leaves
// that buffer untouched.
template <typename Deliver>
int VirtualCard::Read(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, Deliver deliver) noexcept
{
    try {
        Values values;
        if (int err = Of(ext).ReadValues(key, values); err < 0)
            return err;
        for (std::size_t i = 0; i < values.size(); ++i)
            deliver(i, values[i]);
        return 0;
    } catch (...) {
        return -ENOMEM;
    }
}

// The counterpart for writes. It calls `fetch` once for each of the control's ValueCount values,
// so the caller's buffer must hold that many unless its lambda checks a size. Range and access
// checks are left to WriteValues, whose 1, 0 or error code is passed on.
template <typename Fetch>
int VirtualCard::Write(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, Fetch fetch) noexcept
{
    try {
        const VirtualControl* control = ControlOf(ext, key);
        if (!control)
            return -ENOENT;
        Values values(ValueCount(*control));
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = fetch(i);
        return Of(ext).WriteValues(key, values);
    } catch (...) {
        return -ENOMEM;
    }
}

void VirtualCard::CbClose(snd_ctl_ext_t* ext)
{
    // ext_ is a member of the object deleted here, so `ext` itself is gone after this line.
    delete &Of(ext);
}

int VirtualCard::CbElemCount(snd_ctl_ext_t* ext)
{
    return Of(ext).Vanished() ? -ENODEV : static_cast<int>(Of(ext).controls_.size());
}

int VirtualCard::CbElemList(snd_ctl_ext_t* ext, unsigned offset, snd_ctl_elem_id_t* id)
{
    return Of(ext).FillId(offset, id);
}

// Shared by the listing and by events. It writes every identifying field except the numid, and
// copies nothing when the key is past the end.
int VirtualCard::FillId(snd_ctl_ext_key_t key, snd_ctl_elem_id_t* id) const
{
    if (key >= controls_.size())
        return -EINVAL;
    const VirtualControl* control = &controls_[key];
    snd_ctl_elem_id_set_interface(id, control->iface);
    snd_ctl_elem_id_set_name(id, control->name.c_str());
    snd_ctl_elem_id_set_index(id, control->index);
    snd_ctl_elem_id_set_device(id, control->device);
    snd_ctl_elem_id_set_subdevice(id, control->subdevice);
    return 0;
}

// Turns an element id into a key. A numid, when given, decides alone and the other fields are not
// compared; without one, all five must match, as names repeat with different indexes or devices.
snd_ctl_ext_key_t VirtualCard::CbFindElem(snd_ctl_ext_t* ext, const snd_ctl_elem_id_t* id)
{
    const std::vector<VirtualControl>& controls = Of(ext).controls_;
    if (const unsigned numid = snd_ctl_elem_id_get_numid(id); numid > 0)
        return Of(ext).KeyOfNumid(numid);
    const auto found = std::find_if(controls.begin(), controls.end(), [id](const VirtualControl& c) {
        return c.iface == snd_ctl_elem_id_get_interface(id) && c.index == snd_ctl_elem_id_get_index(id) &&
               c.name == snd_ctl_elem_id_get_name(id) && c.device == snd_ctl_elem_id_get_device(id) &&
               c.subdevice == snd_ctl_elem_id_get_subdevice(id);
    });
    return found == controls.end() ? SND_CTL_EXT_KEY_NOT_FOUND : static_cast<snd_ctl_ext_key_t>(found - controls.begin());
}

// Besides describing the control, this is where a vanished card or fail_numid makes a query for
// its attributes fail. For IEC958 the count given is the control's own, not the number of bytes
// stored.
int VirtualCard::CbGetAttribute(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int* type, unsigned* access,
                                unsigned* count)
{
    const VirtualControl* control = ControlOf(ext, key);
    if (!control)
        return -ENOENT;
    if (int refusal = Of(ext).Refusal(key, false); refusal < 0)
        return refusal;
    *type = control->type;
    *access = control->access;
    *count = control->count;
    return 0;
}

// The range is handed over as it stands, so a step of 0 reaches the caller unchanged. Refusal is
// not asked here, nor in the other range and item queries below.
int VirtualCard::CbGetIntegerInfo(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* min, long* max, long* step)
{
    const VirtualControl* control = ControlOf(ext, key);
    if (!control)
        return -ENOENT;
    *min = static_cast<long>(control->min);
    *max = static_cast<long>(control->max);
    *step = static_cast<long>(control->step);
    return 0;
}

int VirtualCard::CbGetInteger64Info(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int64_t* min, int64_t* max,
                                    int64_t* step)
{
    const VirtualControl* control = ControlOf(ext, key);
    if (!control)
        return -ENOENT;
    *min = control->min;
    *max = control->max;
    *step = control->step;
    return 0;
}

int VirtualCard::CbGetEnumeratedInfo(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned* items)
{
    const VirtualControl* control = ControlOf(ext, key);
    if (!control)
        return -ENOENT;
    *items = static_cast<unsigned>(control->items.size());
    return 0;
}

int VirtualCard::CbGetEnumeratedName(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned item, char* name,
                                     size_t size)
{
    const VirtualControl* control = ControlOf(ext, key);
    // size must not be 0, as CopyName needs room for the terminator. Longer item names are cut to
    // the caller's buffer.
    if (!control || item >= control->items.size() || size == 0)
        return -EINVAL;
    CopyName(name, size, control->items[item]);
    return 0;
}

int VirtualCard::CbReadInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value)
{
    // Booleans come this way too, since alsa-lib handles them as integers; a switch reads as 0 or
    // 1.
    return Read(ext, key, [value](std::size_t i, int64_t v) { value[i] = static_cast<long>(v); });
}

int VirtualCard::CbReadInteger64(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int64_t* value)
{
    return Read(ext, key, [value](std::size_t i, int64_t v) { value[i] = v; });
}

int VirtualCard::CbReadEnumerated(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned* items)
{
    return Read(ext, key, [items](std::size_t i, int64_t v) { items[i] = static_cast<unsigned>(v); });
}

int VirtualCard::CbReadBytes(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned char* data, size_t size)
{
    return Read(ext, key, [data, size](std::size_t i, int64_t v) {
        // Values past the caller's buffer are dropped rather than written beyond it.
        if (i < size)
            data[i] = static_cast<unsigned char>(v);
    });
}

int VirtualCard::CbReadIec958(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, snd_aes_iec958_t* iec958)
{
    // The state keeps one value per byte of the structure, and ValueCount is its size, so the
    // index runs over exactly the whole of it. CbWriteIec958 takes it apart the same way.
    auto* bytes = reinterpret_cast<unsigned char*>(iec958);
    return Read(ext, key, [bytes](std::size_t i, int64_t v) { bytes[i] = static_cast<unsigned char>(v); });
}

int VirtualCard::CbWriteInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value)
{
    return Write(ext, key, [value](std::size_t i) { return static_cast<int64_t>(value[i]); });
}

int VirtualCard::CbWriteInteger64(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int64_t* value)
{
    return Write(ext, key, [value](std::size_t i) { return value[i]; });
}

int VirtualCard::CbWriteEnumerated(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned* items)
{
    // The index is widened from unsigned, so 4294967295 stays a large number and fails the range
    // check instead of turning into -1.
    return Write(ext, key, [items](std::size_t i) { return static_cast<int64_t>(items[i]); });
}

int VirtualCard::CbWriteBytes(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned char* data, size_t size)
{
    // A buffer shorter than the control is filled up with zeros, so the bytes it does not cover
    // are overwritten as well, not kept.
    return Write(ext, key, [data, size](std::size_t i) { return i < size ? static_cast<int64_t>(data[i]) : 0; });
}

int VirtualCard::CbWriteIec958(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, snd_aes_iec958_t* iec958)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(iec958);
    return Write(ext, key, [bytes](std::size_t i) { return static_cast<int64_t>(bytes[i]); });
}

// Returns nothing to alsa-lib, so a failure to subscribe cannot be reported from here.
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

// Reads only: the card's scales are fixed. alsa-lib has checked the access
// bits; the scale goes out as it is stored, type, length and data.
int VirtualCard::CbTlv(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int opFlag, unsigned /*numid*/, unsigned* tlv,
                       unsigned tlvSize)
{
    const VirtualControl* control = ControlOf(ext, key);
    // An opFlag of 0 is a read; writes and commands get the same -ENXIO as a control without a
    // scale.
    if (!control || control->tlv.empty() || opFlag != 0)
        return -ENXIO;
    if (int refusal = Of(ext).Refusal(key, false); refusal < 0)
        return refusal;
    // Sizes are compared in bytes: a dB scale of four words needs 16, and a buffer of 12 gets
    // -ENOMEM with nothing copied.
    const std::size_t bytes = control->tlv.size() * sizeof(unsigned);
    if (!tlv || tlvSize < bytes)
        return -ENOMEM;
    std::memcpy(tlv, control->tlv.data(), bytes);
    return 0;
}

// The poll entries are ignored because the card has a single descriptor, and Revents works out the
// answer from the card's own state.
int VirtualCard::CbPollRevents(snd_ctl_ext_t* ext, struct pollfd*, unsigned, unsigned short* revents)
{
    try {
        return Of(ext).Revents(revents);
    } catch (...) {
        return -ENOMEM;
    }
}

// Built by a lambda so that the fields can be set by name; callbacks not named here stay null. The
// table is shared by all cards, as each callback finds its own card through `ext`.
const snd_ctl_ext_callback_t VirtualCard::Callbacks = [] {
    snd_ctl_ext_callback_t cb{};
    cb.close = CbClose;
    cb.elem_count = CbElemCount;
    cb.elem_list = CbElemList;
    cb.find_elem = CbFindElem;
    cb.get_attribute = CbGetAttribute;
    cb.get_integer_info = CbGetIntegerInfo;
    cb.get_integer64_info = CbGetInteger64Info;
    cb.get_enumerated_info = CbGetEnumeratedInfo;
    cb.get_enumerated_name = CbGetEnumeratedName;
    cb.read_integer = CbReadInteger;
    cb.read_integer64 = CbReadInteger64;
    cb.read_enumerated = CbReadEnumerated;
    cb.read_bytes = CbReadBytes;
    cb.read_iec958 = CbReadIec958;
    cb.write_integer = CbWriteInteger;
    cb.write_integer64 = CbWriteInteger64;
    cb.write_enumerated = CbWriteEnumerated;
    cb.write_bytes = CbWriteBytes;
    cb.write_iec958 = CbWriteIec958;
    cb.subscribe_events = CbSubscribeEvents;
    cb.read_event = CbReadEvent;
    cb.poll_revents = CbPollRevents;
    return cb;
}();

// Creates a card from its configuration and passes it to alsa-lib. Until `release` the unique_ptr
// owns it, so each early return and each exception frees it, and `handle` is written only on
// success.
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
// The macro forms the entry point's name from `korbello`, the device type, so the two must agree.
// alsa-lib looks the symbol up at run time, which is why it needs default visibility even in a
// build that hides symbols.
extern "C" SND_CTL_PLUGIN_DEFINE_FUNC(korbello)
{
    (void)root;
    return vcard::Open(handlep, name, conf, mode);
}
extern "C" {
// Adds the version symbol that alsa-lib checks when it loads a plugin; its name must match the
// entry point above.
SND_CTL_PLUGIN_SYMBOL(korbello)
}
#pragma GCC visibility pop
