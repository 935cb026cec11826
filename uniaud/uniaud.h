#pragma once
// The driver interface: nine C-style calls over the records of the sound
// driver's control API, in their 32-bit little-endian layout. Every call
// returns a negative error code on failure (for the control count also 0).
// Three calls of our own follow them, for a card that is unplugged and
// plugged in again. The calls are served by the backend installed with
// uniaud::InstallBackend.

#include <cstddef>
#include <cstdint>

#include <poll.h>

namespace uniaud {

struct snd_ctl_card_info {
    int32_t card;
    int32_t pad;
    char id[16];
    char driver[16];
    char name[32];
    char longname[80];
    char reserved_[16];
    char mixername[80];
    char components[128];
};

struct snd_ctl_elem_id {
    uint32_t numid;
    int32_t iface;  // 2 = mixer
    uint32_t device;
    uint32_t subdevice;
    char name[44];
    uint32_t index;
};

inline constexpr int32_t ElemIfaceMixer = 2;
inline constexpr int32_t ElemTypeBoolean = 1;
inline constexpr int32_t ElemTypeInteger = 2;
inline constexpr int32_t ElemTypeEnumerated = 3;
// Access bits of snd_ctl_elem_info: the control's values can be read, set.
inline constexpr uint32_t ElemAccessRead = 1u << 0;
inline constexpr uint32_t ElemAccessWrite = 1u << 1;

struct snd_ctl_elem_info {
    snd_ctl_elem_id id;
    int32_t type;  // 1 boolean, 2 integer, 3 enumerated, ...
    uint32_t access;
    uint32_t count;
    int32_t owner;
    union {
        struct {
            int32_t min;
            int32_t max;
            int32_t step;
        } integer;
        struct {
            uint32_t items;
            uint32_t item;
            char name[64];
        } enumerated;
        unsigned char reserved[128];
    } value;
    unsigned char reserved[64];
};

struct snd_ctl_elem_value {
    snd_ctl_elem_id id;
    uint32_t indirect;
    union {
        int32_t integer[128];
        uint32_t enumerated[128];
    } value;
    unsigned char reserved[128];
};

static_assert(sizeof(snd_ctl_card_info) == 376);
static_assert(offsetof(snd_ctl_card_info, card) == 0);
static_assert(offsetof(snd_ctl_card_info, id) == 8);
static_assert(offsetof(snd_ctl_card_info, driver) == 24);
static_assert(offsetof(snd_ctl_card_info, name) == 40);
static_assert(offsetof(snd_ctl_card_info, longname) == 72);
static_assert(offsetof(snd_ctl_card_info, mixername) == 168);
static_assert(offsetof(snd_ctl_card_info, components) == 248);

static_assert(sizeof(snd_ctl_elem_id) == 64);
static_assert(offsetof(snd_ctl_elem_id, numid) == 0);
static_assert(offsetof(snd_ctl_elem_id, iface) == 4);
static_assert(offsetof(snd_ctl_elem_id, device) == 8);
static_assert(offsetof(snd_ctl_elem_id, subdevice) == 12);
static_assert(offsetof(snd_ctl_elem_id, name) == 16);
static_assert(offsetof(snd_ctl_elem_id, index) == 60);

static_assert(sizeof(snd_ctl_elem_info) == 272);
static_assert(offsetof(snd_ctl_elem_info, id) == 0);
static_assert(offsetof(snd_ctl_elem_info, type) == 64);
static_assert(offsetof(snd_ctl_elem_info, count) == 72);
static_assert(offsetof(snd_ctl_elem_info, value.integer.min) == 80);
static_assert(offsetof(snd_ctl_elem_info, value.integer.max) == 84);
static_assert(offsetof(snd_ctl_elem_info, value.integer.step) == 88);

static_assert(sizeof(snd_ctl_elem_value) == 708);
static_assert(offsetof(snd_ctl_elem_value, id) == 0);
static_assert(offsetof(snd_ctl_elem_value, value.integer) == 68);

// Opaque: callers only test the control list for null.
struct ControlList;

}  // namespace uniaud

int32_t uniaud_get_version();
int32_t uniaud_get_cards();
int32_t uniaud_get_card_info(int32_t card, uniaud::snd_ctl_card_info* info);
int32_t uniaud_mixer_get_ctls_number(int32_t card);
const uniaud::ControlList* uniaud_mixer_get_ctl_list(int32_t card);
int32_t uniaud_mixer_get_ctl_info(int32_t card, int32_t numid, uniaud::snd_ctl_elem_info* info);
int32_t uniaud_mixer_get_ctl_val(int32_t card, int32_t numid, uniaud::snd_ctl_elem_value* value);
int32_t uniaud_mixer_get_value(int32_t card, int32_t numid, int32_t channel);
int32_t uniaud_mixer_put_value(int32_t card, int32_t numid, int32_t value, int32_t channel);

// uniaud_mixer_get_value answers a value and a failure in one number, so a
// volume that stands below 0 (a range such as -10239..400) reads as an
// error code. This call answers them apart: 0 with the channel's value in
// *value, or the negative code and *value left as it was.
int32_t uniaud_mixer_read_value(int32_t card, int32_t numid, int32_t channel, int32_t* value);

// A card is gone once a call on it found the device unplugged: the device
// no longer opens, or the card's information answers -ENODEV. A single
// control that answers -ENODEV while the card still answers is a failing
// control like any other. From then on
// every call on the card answers -ENODEV at once, without touching the
// device, until uniaud_card_reopen succeeds. 1 when gone, else 0.
int32_t uniaud_card_gone(int32_t card);
// Closes the card's device and opens it afresh, since the handle of an
// unplugged device never answers again: 0 once it opens and lists its
// controls (numbered anew, for it may be another card in the same slot),
// else the negative code, and the card stays gone.
int32_t uniaud_card_reopen(int32_t card);
// Whether the card reported a change since the last query, for a read-back
// pass that would only read equal values to be left out: 1 when it reported
// one (or this is the first query: nothing is known of the time before it),
// 0 when it reported none, a negative code when it cannot tell: -ENOSYS
// from a driver that reports no changes (the test double), -ENODEV from a
// card that is gone. Only 0 says that the values are as last read.
int32_t uniaud_mixer_query_events(int32_t card);
// The controls the events of the last uniaud_mixer_query_events named, for
// a pass that reads those alone: up to `space` numids, each once, in
// ascending order; answers how many. A negative code when the events did
// not name them all: the first query, an event other than a value change
// (a control added, removed or described anew), more controls than
// `space`, a query that answered no 1, or a driver that reports no changes
// (-ENOSYS). Every control is to be read then.
int32_t uniaud_mixer_changed_controls(int32_t card, int32_t* numids, int32_t space);
// The descriptors to wait on for the card's change events: fills up to
// `space` of them, with the events to wait for, and answers how many it
// filled. When one of them wakes, uniaud_mixer_query_events reads what
// happened. -ENOSYS from a driver that reports no changes (it is read on a
// timer then), -ENODEV from a card that is gone. The descriptors belong to
// the card's handle: uniaud_card_reopen closes them and opens new ones.
int32_t uniaud_mixer_poll_descriptors(int32_t card, pollfd* fds, int32_t space);
// The name of the device the card is opened as ("hw:1", "korbello"), for
// telling the user which one went; empty for a card that does not exist.
const char* uniaud_card_device(int32_t card);

// The card's dB scale of a control, as ALSA describes it (TLV words: type,
// length in bytes, data): up to `words` words into tlv. The number of words
// the scale takes, or a negative code: -ENXIO (or -ENOENT) for a control
// without one, -ENOSPC when it does not fit.
int32_t uniaud_mixer_get_tlv(int32_t card, int32_t numid, uint32_t* tlv, uint32_t words);

// An enumerated control's items: how many it has (a negative code, -EINVAL
// for a control of another type), and the name of item 0 .. count - 1 into
// name, cut to size - 1 bytes and always terminated.
int32_t uniaud_mixer_get_item_count(int32_t card, int32_t numid);
int32_t uniaud_mixer_get_item_name(int32_t card, int32_t numid, int32_t item, char* name, int32_t size);

// Looks for cards plugged in since the start or the last call, and answers
// the card count as uniaud_get_cards does. Cards keep their numbers: a new
// card gets the next one, and a card that went keeps its own (its calls
// answer -ENODEV) so that a card is found again by its id.
int32_t uniaud_rescan_cards();
