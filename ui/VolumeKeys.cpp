/*
 * Grabs the volume keys on the X11 root window and turns their presses into calls of the pressed
 * callback. Start looks up each key's keycode, grabs it and installs the event filter once at
 * least one key is held; nativeEventFilter then matches presses against grabbed_. Stop undoes
 * both. A non-empty grabbed_ is what counts as started.
 */
#include "ui/VolumeKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace {

struct KeySym {
    VolumeKeys::Key key;
    uint32_t keysym;
    const char* name;
};

constexpr std::array Keys{
    KeySym{VolumeKeys::Key::Raise, 0x1008FF13, "XF86AudioRaiseVolume"},
    KeySym{VolumeKeys::Key::Lower, 0x1008FF11, "XF86AudioLowerVolume"},
    KeySym{VolumeKeys::Key::Mute, 0x1008FF12, "XF86AudioMute"},
};

// A key held with Caps Lock or Num Lock on is the same key to the user.
constexpr std::array<uint16_t, 4> LockModifiers{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Null without a QGuiApplication or on a platform other than X11. The connection is Qt's own, so
// it is not closed here.
xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return xcb_setup_roots_iterator(setup).data->root;
}

// The key that carries keysym in the server's keyboard map; 0 for none.
uint8_t KeycodeOf(xcb_connection_t* connection, uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, first, count), nullptr),
        &std::free);
    if (!map)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int perKey = map->keysyms_per_keycode;
    // The map is one flat array with perKey entries for each keycode. With first 8 and perKey 7, a
    // match at i = 807 is key 807 / 7 = 115, keycode 123.
    for (int i = 0; i < count * perKey; ++i) {
        if (syms[i] == keysym)
            return static_cast<uint8_t>(first + i / perKey);
    }
    return 0;
}

}  // namespace

VolumeKeys::VolumeKeys(std::function<void(Key)> pressed) : pressed_(std::move(pressed)) {}

VolumeKeys::~VolumeKeys()
{
    Stop();
}

// A key that cannot be taken does not stop the others, so a non-empty answer can still leave the
// object started.
std::string VolumeKeys::Start()
{
    if (Started())
        return {};
    xcb_connection_t* connection = Connection();
    if (!connection)
        return "the volume keys can be taken on X11 only, not on " + QGuiApplication::platformName().toStdString();
    const xcb_window_t root = RootWindow(connection);
    std::string refused;
    for (const KeySym& key : Keys) {
        const uint8_t keycode = KeycodeOf(connection, key.keysym);
        if (keycode == 0) {
            refused += std::string(refused.empty() ? "" : ", ") + key.name + " is not on the keyboard";
            continue;
        }
        bool taken = true;
        // A grab applies to one exact modifier state, hence one grab for each lock combination.
        for (const uint16_t modifiers : LockModifiers) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection, 1, root, modifiers, keycode,
                                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
                std::free(error);
                taken = false;
            }
        }
        if (taken) {
            grabbed_.push_back({key.key, keycode});
        } else {
            // Gives back the combinations that did succeed, so a key is held in all four states or
            // in none.
            for (const uint16_t modifiers : LockModifiers)
                xcb_ungrab_key(connection, keycode, root, modifiers);
            refused += std::string(refused.empty() ? "" : ", ") + key.name + " is held by another program";
        }
    }
    xcb_flush(connection);
    if (Started())
        QCoreApplication::instance()->installNativeEventFilter(this);
    return refused;
}

void VolumeKeys::Stop()
{
    if (!Started())
        return;
    // The application may already be gone when the destructor gets here; then only the list is
    // cleared.
    if (xcb_connection_t* connection = Connection()) {
        const xcb_window_t root = RootWindow(connection);
        for (const Grab& grab : grabbed_) {
            for (const uint16_t modifiers : LockModifiers)
                xcb_ungrab_key(connection, grab.keycode, root, modifiers);
        }
        xcb_flush(connection);
    }
    grabbed_.clear();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool VolumeKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by a client: 0x82 is still 2, a key press.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    for (const Grab& grab : grabbed_) {
        if (grab.keycode == press->detail) {
            // The callback may call Stop, which clears the list being walked, so the loop is left
            // at once.
            pressed_(grab.key);
            return true;
        }
    }
    return false;
}
