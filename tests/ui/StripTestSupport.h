#pragma once
// What the strip tests share: a record of the strip's events, and the
// program-wide values put back after each test.

#include "platform/Colors.h"
#include "ui/VantorCtrlUnit.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

enum class StripEventKind { Vol, Sw, PresParam };

struct StripEvent {
    StripEventKind kind;
    TVantorControl* sender;
    int32_t id;
    int32_t idx;
    int32_t value;  // volume, or the switch state as 0/1
    int32_t channel;
    bool operator==(const StripEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StripEvent& event);

StripEvent VolChanged(TVantorControl* sender, int32_t id, int32_t idx, int32_t value, int32_t channel);
StripEvent SwChanged(TVantorControl* sender, int32_t id, int32_t idx, bool state, int32_t channel);
StripEvent PresParamChanged(TVantorControl* sender);

// Binds all three events of a strip to one list.
void RecordEvents(TVantorControl& strip, std::vector<StripEvent>& events);

// A child's place in the program's convention: Left and Bottom inside its
// parent, and its size.
struct Box {
    int left;
    int bottom;
    int width;
    int height;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& box);

// Where child stands, as Qt really placed it; nullopt for no child.
std::optional<Box> Placed(const QWidget* child);
// The same for a value the strip paints.
std::optional<Box> Placed(const ValueText* value, const QWidget& strip);

// One strip of a given kind, with its events recorded.
class StripFixture : public testing::Test {
protected:
    std::vector<StripEvent> events;

    TVantorControl& MakeStrip(bool stereo, bool stackVertical, uint32_t color = DialogBackgroundColor);

private:
    std::unique_ptr<TVantorControl> strip_;
};
