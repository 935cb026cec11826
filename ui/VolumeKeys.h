#pragma once
// The keyboard's volume keys (XF86AudioRaiseVolume, XF86AudioLowerVolume,
// XF86AudioMute), taken for the whole display on X11. Another program may
// hold them already, and a Wayland session has no such grab: Start() then
// says why, and the keys stay where they were.

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class VolumeKeys : public QAbstractNativeEventFilter {
public:
    enum class Key { Raise, Lower, Mute };

    explicit VolumeKeys(std::function<void(Key)> pressed);
    ~VolumeKeys() override;
    VolumeKeys(const VolumeKeys&) = delete;
    VolumeKeys& operator=(const VolumeKeys&) = delete;

    // Takes the keys; an empty answer when they are taken, else why not.
    std::string Start();
    void Stop();
    bool Started() const { return !grabbed_.empty(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        Key key;
        uint8_t keycode;
    };
    std::function<void(Key)> pressed_;
    std::vector<Grab> grabbed_;
};
