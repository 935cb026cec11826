#pragma once

#include "engine/OtherControls.h"

#include <cstdint>

// What the read-back pass sees of the strip of a choice, a switch or a
// lamp: one value per value of its control. SetValue shows the card's value
// and raises no change, so nothing is written back.
class OtherStrip {
public:
    virtual ~OtherStrip() = default;

    virtual int32_t ControlId() const = 0;
    virtual OtherKind Kind() const = 0;
    virtual bool ReadOnly() const = 0;
    virtual int32_t ValueCount() const = 0;
    virtual int32_t Value(int32_t channel) const = 0;
    virtual void SetValue(int32_t channel, int32_t value) = 0;
};

// Reads each of the strip's values from the card. Where one differs, the
// strip follows the card, or in master mode the strip's value is written
// back through the host; a read-only strip follows in either mode. A read
// that fails is logged and asked about as a channel's is: a switch's as
// "RC02"/"RC03", other values as "RC11"/"RC12" (the first) and
// "RC14"/"RC15" (the others).
void RefreshOtherStrip(OtherStrip& strip, bool masterMode, int32_t card, MixerHost& host);
