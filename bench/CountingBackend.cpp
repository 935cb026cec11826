/*
 * Forwards each call with its arguments unchanged to the wrapped backend and returns that
 * backend's answer as it is. Most methods raise the shared counter first; CardGone,
 * ChangedControls, DeviceName and RescanCards leave it alone. A benchmark reads the counter before
 * and after its passes and reports the difference, so a method moved from one group to the other
 * changes the reported figures.
 */
#include "CountingBackend.h"

int32_t CountingBackend::GetVersion()
{
    // Counted before the call is passed on, here and below, so a call that fails counts too.
    ++calls;
    return inner_->GetVersion();
}

int32_t CountingBackend::GetCards()
{
    ++calls;
    return inner_->GetCards();
}

int32_t CountingBackend::GetCardInfo(int32_t card, uniaud::snd_ctl_card_info& info)
{
    ++calls;
    return inner_->GetCardInfo(card, info);
}

int32_t CountingBackend::GetControlCount(int32_t card)
{
    ++calls;
    return inner_->GetControlCount(card);
}

// The list belongs to the wrapped backend and no copy is kept here, so the pointer is good only as
// long as that backend keeps it.
const uniaud::ControlList* CountingBackend::GetControlList(int32_t card)
{
    ++calls;
    return inner_->GetControlList(card);
}

int32_t CountingBackend::GetControlInfo(int32_t card, int32_t numid, uniaud::snd_ctl_elem_info& info)
{
    ++calls;
    return inner_->GetControlInfo(card, numid, info);
}

int32_t CountingBackend::GetControlValue(int32_t card, int32_t numid, uniaud::snd_ctl_elem_value& value)
{
    ++calls;
    return inner_->GetControlValue(card, numid, value);
}

int32_t CountingBackend::GetValue(int32_t card, int32_t numid, int32_t channel)
{
    ++calls;
    return inner_->GetValue(card, numid, channel);
}

int32_t CountingBackend::PutValue(int32_t card, int32_t numid, int32_t value, int32_t channel)
{
    ++calls;
    return inner_->PutValue(card, numid, value, channel);
}

int32_t CountingBackend::GetItemName(int32_t card, int32_t numid, uint32_t item, char* name, std::size_t size)
{
    ++calls;
    return inner_->GetItemName(card, numid, item, name, size);
}

int32_t CountingBackend::GetTlv(int32_t card, int32_t numid, uint32_t* tlv, uint32_t words)
{
    ++calls;
    return inner_->GetTlv(card, numid, tlv, words);
}

int32_t CountingBackend::ReadValue(int32_t card, int32_t numid, int32_t channel, int32_t& value)
{
    ++calls;
    return inner_->ReadValue(card, numid, channel, value);
}

// Not driver traffic: the backend answers from what it already knows.
bool CountingBackend::CardGone(int32_t card)
{
    return inner_->CardGone(card);
}

int32_t CountingBackend::ReopenCard(int32_t card)
{
    ++calls;
    return inner_->ReopenCard(card);
}

int32_t CountingBackend::QueryEvents(int32_t card)
{
    ++calls;
    return inner_->QueryEvents(card);
}

int32_t CountingBackend::ChangedControls(int32_t card, int32_t* numids, int32_t space)
{
    // Passed on uncounted, so picking up changes adds nothing to the calls per pass.
    return inner_->ChangedControls(card, numids, space);
}

const char* CountingBackend::DeviceName(int32_t card)
{
    return inner_->DeviceName(card);
}

int32_t CountingBackend::RescanCards()
{
    return inner_->RescanCards();
}

int32_t CountingBackend::PollDescriptors(int32_t card, pollfd* fds, int32_t space)
{
    ++calls;
    return inner_->PollDescriptors(card, fds, space);
}
