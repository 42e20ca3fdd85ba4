// A system-wide hot key on X11: a passive grab of the key with its modifiers
// on the root window, also with NumLock and CapsLock held, since X11 counts
// them as modifiers. Elsewhere (Wayland, offscreen) registering fails and
// nothing happens.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <vector>

class X11HotKey : public QAbstractNativeEventFilter {
public:
    explicit X11HotKey(std::function<void()> onPressed);
    ~X11HotKey() override;

    // Ctrl+Alt+the key of `keysym` (e.g. 'h'). False when there is no X11
    // connection, the key has no keycode, or another client holds the grab.
    bool RegisterCtrlAlt(std::uint32_t keysym);
    void Unregister();
    bool IsRegistered() const { return keycode_ != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> onPressed_;
    void* connection_ = nullptr;  // xcb_connection_t*
    std::uint32_t root_ = 0;
    std::uint8_t keycode_ = 0;
    std::uint16_t modifiers_ = 0;
    std::uint16_t ignoredModifiers_ = 0;  // NumLock and CapsLock
    std::vector<std::uint16_t> grabbed_;
};
