/*
 * Lets a Ctrl+Alt key combination call back from anywhere on an X11 desktop. RegisterCtrlAlt finds
 * the key's keycode and the NumLock modifier bit, grabs the combination on the root window once
 * for each NumLock and CapsLock state, and installs this object as Qt's native event filter.
 * nativeEventFilter then matches key presses against the stored keycode, root and modifiers and
 * runs the callback. Unregister releases exactly the grabs that succeeded and removes the filter;
 * the destructor calls it.
 */
#include "shell/frame/x11_hot_key.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace {

constexpr xcb_keysym_t kNumLockKeysym = 0xff7f;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Returns null off the xcb platform or before a Qt application exists, so every caller can treat
// "no connection" as "no hot key".
xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Every keycode whose first keysyms include `keysym`.
std::vector<xcb_keycode_t> KeycodesOf(xcb_connection_t* c, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> mapping(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr));
    std::vector<xcb_keycode_t> codes;
    if (!mapping) return codes;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    for (int i = 0; i < count; ++i) {
        // Only the first two keysym columns are checked, so a key whose lowercase or uppercase
        // keysym matches is found. Example: with 4 keysyms per code and min_keycode 8, a match at
        // i = 35 yields keycode 43.
        for (int j = 0; j < perCode && j < 2; ++j) {
            if (syms[i * perCode + j] == keysym) {
                codes.push_back(static_cast<xcb_keycode_t>(setup->min_keycode + i));
                break;
            }
        }
    }
    return codes;
}

// The modifier bit NumLock sits on (usually Mod2).
uint16_t NumLockMask(xcb_connection_t* c) {
    const std::vector<xcb_keycode_t> numLock = KeycodesOf(c, kNumLockKeysym);
    Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!mapping || numLock.empty()) return XCB_MOD_MASK_2;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int m = 0; m < 8; ++m) {
        for (int k = 0; k < perModifier; ++k) {
            for (xcb_keycode_t code : numLock) {
                if (codes[m * perModifier + k] == code) return static_cast<uint16_t>(1u << m);
            }
        }
    }
    return XCB_MOD_MASK_2;
}

}  // namespace

X11HotKey::X11HotKey(std::function<void()> onPressed) : onPressed_(std::move(onPressed)) {}

X11HotKey::~X11HotKey() { Unregister(); }

bool X11HotKey::RegisterCtrlAlt(std::uint32_t keysym) {
    // Releasing first lets a second call replace the earlier combination instead of leaving its
    // grabs behind.
    Unregister();
    auto* c = X11Connection();
    if (!c) return false;
    const std::vector<xcb_keycode_t> codes = KeycodesOf(c, keysym);
    if (codes.empty()) return false;
    connection_ = c;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Only the first matching keycode is grabbed, even when several keys carry the keysym.
    keycode_ = codes.front();
    modifiers_ = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    const uint16_t numLock = NumLockMask(c);
    ignoredModifiers_ = numLock | XCB_MOD_MASK_LOCK;
    bool allGrabbed = true;
    // X11 matches modifiers exactly, so without these four variants the combination would not fire
    // while NumLock or CapsLock is on.
    for (uint16_t extra : {uint16_t(0), numLock, uint16_t(XCB_MOD_MASK_LOCK), uint16_t(numLock | XCB_MOD_MASK_LOCK)}) {
        const uint16_t mods = modifiers_ | extra;
        // No owner events: the press is always reported on the root window,
        // also while one of our own windows has the focus.
        xcb_void_cookie_t cookie =
            xcb_grab_key_checked(c, 0, root_, mods, keycode_, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // Checking each grab waits for the server's answer, which makes a refused combination
        // visible here. The error reply is malloc'ed and freed by the deleter.
        Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
        if (error) {
            allGrabbed = false;  // another client holds this combination
        } else {
            grabbed_.push_back(mods);
        }
    }
    xcb_flush(c);
    // A partial grab still counts as registered: the filter is installed and the key works in the
    // grabbed states, but the call returns false.
    if (grabbed_.empty()) {
        keycode_ = 0;
        connection_ = nullptr;
        return false;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    return allGrabbed;
}

void X11HotKey::Unregister() {
    // keycode_ 0 marks the unregistered state, so repeated calls and the destructor do nothing.
    if (!keycode_) return;
    auto* c = static_cast<xcb_connection_t*>(connection_);
    // The connection goes away with the application; nothing to release then.
    if (c && X11Connection() == c) {
        for (uint16_t mods : grabbed_) xcb_ungrab_key(c, keycode_, root_, mods);
        xcb_flush(c);
    }
    // The filter is removed even when the connection is already gone.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    grabbed_.clear();
    keycode_ = 0;
    connection_ = nullptr;
}

bool X11HotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!keycode_ || eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The high bit of response_type marks events sent by another client, so it is masked off
    // before the type is compared.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (press->detail != keycode_ || press->event != root_) return false;
    // The & 0xff keeps only the eight modifier bits and drops the mouse-button bits. Example:
    // state 0x1c (Control, Mod1, Mod2) with ignored 0x12 leaves 0x0c, which equals Control|Mod1
    // and fires.
    const uint16_t relevant = press->state & ~ignoredModifiers_ & 0xff;
    if (relevant != modifiers_) return false;
    if (onPressed_) onPressed_();
    // Returning true consumes the press so Qt does not handle it further.
    return true;
}
