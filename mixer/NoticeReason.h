#pragma once
// Why the window shows the notice instead of strips, in one plain line, as
// far as the program knows it: the card's own words (the virtual card names
// the file and the control it refused), no such device, or no controls.
// The question boxes keep their fixed texts; the notice adds this line.

#include <cstdint>
#include <string>

class NoticeReason {
public:
    // A line of alsa-lib's error output; the virtual card's begin with
    // "korbello: ".
    void AlsaMessage(const std::string& text);
    // The count of controls of the card opened as device: a positive count
    // clears the reason.
    void ControlCountRead(int32_t count, const std::string& device);

    // Empty when the program knows of nothing wrong.
    const std::string& Text() const { return text_; }

private:
    // What alsa-lib said since the last count: the card's own complaint,
    // and whether the device names no card at all.
    std::string cardWords_;
    bool deviceMissing_ = false;
    std::string text_;
};
