/*
 * A wrapper that is installed in place of the backend it owns, so code under measurement needs no
 * change. Whoever installs it keeps a plain pointer to read the counter, valid only while the
 * wrapper stays installed.
 */
#pragma once

#include "uniaud/Backend.h"

#include <memory>

// Passes every call on to another backend and counts them, so that a
// benchmark can report driver calls for any backend alike.
class CountingBackend : public uniaud::Backend {
public:
    // Takes ownership; inner must not be null, since every method dereferences it unchecked.
    explicit CountingBackend(std::unique_ptr<uniaud::Backend> inner) : inner_(std::move(inner)) {}

    // Runs up from zero and is never reset here; callers subtract an earlier reading. A plain
    // integer, so calls must come from one thread at a time.
    long long calls = 0;
    // Calls made through this reference bypass the counter.
    uniaud::Backend& Inner() const { return *inner_; }

    int32_t GetVersion() override;
    int32_t GetCards() override;
    int32_t GetCardInfo(int32_t card, uniaud::snd_ctl_card_info& info) override;
    int32_t GetControlCount(int32_t card) override;
    const uniaud::ControlList* GetControlList(int32_t card) override;
    int32_t GetControlInfo(int32_t card, int32_t numid, uniaud::snd_ctl_elem_info& info) override;
    int32_t GetControlValue(int32_t card, int32_t numid, uniaud::snd_ctl_elem_value& value) override;
    int32_t GetValue(int32_t card, int32_t numid, int32_t channel) override;
    int32_t PutValue(int32_t card, int32_t numid, int32_t value, int32_t channel) override;
    int32_t ReadValue(int32_t card, int32_t numid, int32_t channel, int32_t& value) override;
    int32_t GetTlv(int32_t card, int32_t numid, uint32_t* tlv, uint32_t words) override;
    int32_t GetItemName(int32_t card, int32_t numid, uint32_t item, char* name, std::size_t size) override;
    bool CardGone(int32_t card) override;
    int32_t ReopenCard(int32_t card) override;
    int32_t QueryEvents(int32_t card) override;
    int32_t ChangedControls(int32_t card, int32_t* numids, int32_t space) override;
    int32_t PollDescriptors(int32_t card, pollfd* fds, int32_t space) override;
    const char* DeviceName(int32_t card) override;
    int32_t RescanCards() override;

private:
    std::unique_ptr<uniaud::Backend> inner_;
};
