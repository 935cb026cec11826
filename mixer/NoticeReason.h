#pragma once
// Why the window shows the notice instead of strips, in one plain line, as
// far as the program knows it: the card's own words (the virtual card names
// the file and the control it refused), no such device, or no controls.
// The question boxes keep their fixed texts; the notice adds this line.

#include <cstdint>
#include <string>

// The program's own reasons: the window shows them in its language (%1 is
// the device).
inline constexpr char NoControlsReason[] = "The card has no controls.";
inline constexpr char NoSuchDeviceReason[] = "no such device: %1";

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
    // Where the reason is one of the program's own: its pattern and the
    // device; empty for the card's or the system's words.
    const char* OwnPattern() const { return ownPattern_; }
    const std::string& Device() const { return device_; }

private:
    // What alsa-lib said since the last count: the card's own complaint,
    // and whether the device names no card at all.
    std::string cardWords_;
    bool deviceMissing_ = false;
    std::string text_;
    const char* ownPattern_ = "";
    std::string device_;
};
