/*
 * Forwards the C-style calls to the one installed backend, which a function-local static owns.
 * Calls that take a pointer check it before they look for a backend, so a null pointer answers
 * -EINVAL even when none is installed. The backend's answer mostly passes through unchanged; item
 * counts, item names, the gone state and device names are adjusted on the way. The backend pointer
 * is read without a lock, so InstallBackend must not run while another thread is inside a call.
 */
#include "uniaud/Backend.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace uniaud {
namespace {

std::unique_ptr<Backend>& Installed()
{
    // Built on first use, so it exists even when a static initialiser elsewhere installs a
    // backend.
    static std::unique_ptr<Backend> backend;
    return backend;
}

}  // namespace

std::unique_ptr<Backend> InstallBackend(std::unique_ptr<Backend> backend)
{
    // The caller owns the backend that comes back: dropping the result destroys it, and pointers
    // from CurrentBackend to it dangle. Installing null leaves no backend.
    return std::exchange(Installed(), std::move(backend));
}

Backend* CurrentBackend()
{
    return Installed().get();
}

}  // namespace uniaud

using uniaud::CurrentBackend;

int32_t uniaud_get_version()
{
    return CurrentBackend() ? CurrentBackend()->GetVersion() : -ENODEV;
}

int32_t uniaud_get_cards()
{
    return CurrentBackend() ? CurrentBackend()->GetCards() : -ENODEV;
}

int32_t uniaud_get_card_info(int32_t card, uniaud::snd_ctl_card_info* info)
{
    if (!info)
        return -EINVAL;
    return CurrentBackend() ? CurrentBackend()->GetCardInfo(card, *info) : -ENODEV;
}

int32_t uniaud_mixer_get_ctls_number(int32_t card)
{
    return CurrentBackend() ? CurrentBackend()->GetControlCount(card) : -ENODEV;
}

const uniaud::ControlList* uniaud_mixer_get_ctl_list(int32_t card)
{
    return CurrentBackend() ? CurrentBackend()->GetControlList(card) : nullptr;
}

int32_t uniaud_mixer_get_ctl_info(int32_t card, int32_t numid, uniaud::snd_ctl_elem_info* info)
{
    if (!info)
        return -EINVAL;
    return CurrentBackend() ? CurrentBackend()->GetControlInfo(card, numid, *info) : -ENODEV;
}

int32_t uniaud_mixer_get_ctl_val(int32_t card, int32_t numid, uniaud::snd_ctl_elem_value* value)
{
    if (!value)
        return -EINVAL;
    return CurrentBackend() ? CurrentBackend()->GetControlValue(card, numid, *value) : -ENODEV;
}

int32_t uniaud_mixer_get_value(int32_t card, int32_t numid, int32_t channel)
{
    return CurrentBackend() ? CurrentBackend()->GetValue(card, numid, channel) : -ENODEV;
}

int32_t uniaud_mixer_read_value(int32_t card, int32_t numid, int32_t channel, int32_t* value)
{
    if (!value)
        return -EINVAL;
    return CurrentBackend() ? CurrentBackend()->ReadValue(card, numid, channel, *value) : -ENODEV;
}

int32_t uniaud_mixer_get_tlv(int32_t card, int32_t numid, uint32_t* tlv, uint32_t words)
{
    if (!tlv)
        return -EINVAL;
    return CurrentBackend() ? CurrentBackend()->GetTlv(card, numid, tlv, words) : -ENODEV;
}

int32_t uniaud_mixer_get_item_count(int32_t card, int32_t numid)
{
    uniaud::snd_ctl_elem_info info{};
    if (const int32_t rc = uniaud_mixer_get_ctl_info(card, numid, &info); rc < 0)
        return rc;
    // The item count shares a union with the integer range, so without this test a volume's
    // minimum would be read as a count.
    if (info.type != uniaud::ElemTypeEnumerated)
        return -EINVAL;
    // A count above INT32_MAX would turn negative and read as an error code; 3000000000 answers
    // 2147483647.
    return static_cast<int32_t>(std::min<uint32_t>(info.value.enumerated.items, INT32_MAX));
}

int32_t uniaud_mixer_get_item_name(int32_t card, int32_t numid, int32_t item, char* name, int32_t size)
{
    if (!name || size < 1 || item < 0)
        return -EINVAL;
    // Emptied before the backend is looked up, so the caller holds a terminated string on -ENODEV
    // too.
    name[0] = '\0';
    if (!CurrentBackend())
        return -ENODEV;
    const int32_t rc = CurrentBackend()->GetItemName(card, numid, static_cast<uint32_t>(item), name,
                                                     static_cast<std::size_t>(size));
    // Terminates the name whatever the backend wrote, at name[7] for a size of 8; the size check
    // above keeps the index from going negative.
    name[size - 1] = '\0';
    return rc;
}

int32_t uniaud_mixer_put_value(int32_t card, int32_t numid, int32_t value, int32_t channel)
{
    return CurrentBackend() ? CurrentBackend()->PutValue(card, numid, value, channel) : -ENODEV;
}

int32_t uniaud_mixer_query_events(int32_t card)
{
    return CurrentBackend() ? CurrentBackend()->QueryEvents(card) : -ENODEV;
}

int32_t uniaud_mixer_changed_controls(int32_t card, int32_t* numids, int32_t space)
{
    if (!numids || space < 1)
        return -EINVAL;
    return CurrentBackend() ? CurrentBackend()->ChangedControls(card, numids, space) : -ENODEV;
}

int32_t uniaud_mixer_poll_descriptors(int32_t card, pollfd* fds, int32_t space)
{
    if (!fds || space < 1)
        return -EINVAL;
    return CurrentBackend() ? CurrentBackend()->PollDescriptors(card, fds, space) : -ENODEV;
}

int32_t uniaud_card_gone(int32_t card)
{
    // Answers only 1 or 0, so a missing backend reads as not gone here.
    return CurrentBackend() && CurrentBackend()->CardGone(card) ? 1 : 0;
}

int32_t uniaud_card_reopen(int32_t card)
{
    return CurrentBackend() ? CurrentBackend()->ReopenCard(card) : -ENODEV;
}

const char* uniaud_card_device(int32_t card)
{
    const char* name = CurrentBackend() ? CurrentBackend()->DeviceName(card) : nullptr;
    // Null becomes an empty string, so callers can print the result untested.
    return name ? name : "";
}

int32_t uniaud_rescan_cards()
{
    return CurrentBackend() ? CurrentBackend()->RescanCards() : -ENODEV;
}
