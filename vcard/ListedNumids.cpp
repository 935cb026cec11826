#include "vcard/ListedNumids.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace vcard {
namespace {

// The first fields of alsa-lib's handle, struct _snd_ctl of its
// control_local.h: they have stayed the same since alsa-lib 1.0.
struct HandleHead {
    void* openFunc;
    char* name;
    snd_ctl_type_t type;
    const void* const* ops;
    void* privateData;
};

// alsa-lib's snd_ctl_elem_list_t is the kernel's struct snd_ctl_elem_list.
struct ListHead {
    unsigned offset;
    unsigned space;
    unsigned used;
    unsigned count;
    snd_ctl_elem_id_t* pids;
};

using ListOperation = int (*)(snd_ctl_t*, snd_ctl_elem_list_t*);

// The operations table of a handle: close, nonblock, async,
// subscribe_events, card_info, element_list, ... (snd_ctl_ops_t). Copied
// with room to spare for the operations later versions add.
constexpr std::size_t ListSlot = 5;
constexpr std::size_t CopiedSlots = 64;

enum class Check { Untried, Holds, Fails };

// One table for every handle: all handles of the plugin have the same
// operations.
struct Wrapping {
    Check check = Check::Untried;
    const void* const* original = nullptr;
    std::array<const void*, CopiedSlots> ops{};
    NumidAt numidAt = nullptr;
    bool called = false;
};

Wrapping& TheWrapping()
{
    static Wrapping wrapping;
    return wrapping;
}

thread_local bool listing = false;

// Marks the listing for the life of a scope.
class ListingScope {
public:
    ListingScope() { listing = true; }
    ~ListingScope() { listing = false; }
    ListingScope(const ListingScope&) = delete;
    ListingScope& operator=(const ListingScope&) = delete;
};

HandleHead* HeadOf(snd_ctl_t* handle)
{
    return reinterpret_cast<HandleHead*>(handle);
}

snd_ctl_elem_id_t* IdAt(const ListHead& list, unsigned i)
{
    return reinterpret_cast<snd_ctl_elem_id_t*>(reinterpret_cast<char*>(list.pids) + i * snd_ctl_elem_id_sizeof());
}

int ListWithFileNumids(snd_ctl_t* handle, snd_ctl_elem_list_t* list)
{
    Wrapping& w = TheWrapping();
    w.called = true;
    int err = 0;
    {
        ListingScope scope;
        err = reinterpret_cast<ListOperation>(w.original[ListSlot])(handle, list);
    }
    if (err < 0 || w.check == Check::Fails)
        return err;
    const auto* head = reinterpret_cast<const ListHead*>(list);
    auto* ext = static_cast<snd_ctl_ext_t*>(HeadOf(handle)->privateData);
    for (unsigned i = 0; i < head->used; ++i)
        snd_ctl_elem_id_set_numid(IdAt(*head, i), w.numidAt(ext, head->offset + i));
    return err;
}

// Whether every page of a range is mapped, so that copying it cannot fault.
bool Mapped(const void* start, std::size_t size)
{
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = reinterpret_cast<uintptr_t>(start) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(start) + size;
    std::array<unsigned char, 8> residency{};
    const std::size_t length = end - first;
    return length <= residency.size() * page &&
           mincore(reinterpret_cast<void*>(first), length, residency.data()) == 0;
}

bool HeadMatches(snd_ctl_ext_t* ext)
{
    const HandleHead* head = HeadOf(ext->handle);
    return head->name == snd_ctl_name(ext->handle) && head->type == snd_ctl_type(ext->handle) &&
           head->type == SND_CTL_TYPE_EXT && head->privateData == ext;
}

// Lists the first control through the handle; true when the wrapper ran
// and its numid reached the list where alsa-lib's accessors read it.
bool TrialListing(snd_ctl_ext_t* ext, NumidAt numidAt)
{
    snd_ctl_elem_list_t* raw = nullptr;
    if (snd_ctl_elem_list_malloc(&raw) < 0)
        return false;
    const std::unique_ptr<snd_ctl_elem_list_t, void (*)(snd_ctl_elem_list_t*)> list(raw, snd_ctl_elem_list_free);
    Wrapping& w = TheWrapping();
    w.called = false;
    if (snd_ctl_elem_list_alloc_space(list.get(), 1) < 0)
        return false;
    const bool listed = snd_ctl_elem_list(ext->handle, list.get()) >= 0;
    const auto* head = reinterpret_cast<const ListHead*>(list.get());
    const bool holds = listed && w.called && head->used == snd_ctl_elem_list_get_used(list.get()) &&
                       head->count == snd_ctl_elem_list_get_count(list.get()) &&
                       (head->used == 0 || snd_ctl_elem_list_get_numid(list.get(), 0) == numidAt(ext, 0));
    snd_ctl_elem_list_free_space(list.get());
    return holds;
}

}  // namespace

bool ListingInProgress()
{
    return listing;
}

bool ListFileNumids(snd_ctl_ext_t* ext, NumidAt numidAt)
{
    Wrapping& w = TheWrapping();
    HandleHead* head = HeadOf(ext->handle);
    if (w.check == Check::Fails || !HeadMatches(ext))
        return false;
    if (w.check == Check::Untried) {
        if (!Mapped(head->ops, sizeof w.ops)) {
            w.check = Check::Fails;
            return false;
        }
        w.original = head->ops;
        std::memcpy(w.ops.data(), head->ops, sizeof w.ops);
        w.ops[ListSlot] = reinterpret_cast<const void*>(&ListWithFileNumids);
        w.numidAt = numidAt;
    }
    if (head->ops != w.original)
        return false;
    head->ops = w.ops.data();
    if (w.check == Check::Untried)
        w.check = TrialListing(ext, numidAt) ? Check::Holds : Check::Fails;
    if (w.check == Check::Fails)
        head->ops = w.original;
    return w.check == Check::Holds;
}

}  // namespace vcard
