// A run under a real X server (xvfb-run): the frame registers Ctrl+Alt+H, a
// key press faked through XTest hides the frame and the popup shown beside
// it, a second press shows both again, and a window the user had closed
// stays closed. Screen grabs of the three states are kept to look at.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "shell/frame/main_frame.h"

namespace {

// Returns Qt's own X connection, so the keyboard lookups and the faked events go to the same
// display the windows are on; main makes sure the platform is xcb before anything calls this.
xcb_connection_t* Connection() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

// Reads the whole keyboard mapping and returns the first keycode whose first keysym matches, or 0
// when none does or the reply fails. Each keycode owns keysyms_per_keycode entries in a row, so
// with 2 per keycode and a minimum keycode of 8, entry 4 is the first symbol of keycode 10.
xcb_keycode_t Keycode(xcb_keysym_t keysym) {
    xcb_connection_t* c = Connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* reply = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    xcb_keycode_t found = 0;
    if (reply) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        for (int i = 0; i < count && !found; ++i) {
            if (syms[i * reply->keysyms_per_keycode] == keysym) found = setup->min_keycode + i;
        }
        // The reply is allocated by xcb, so it is released with free.
        std::free(reply);
    }
    return found;
}

// Sends one key event through the XTest extension at the current server time with no target
// window; it stays in xcb's buffer until the next flush.
void Fake(uint8_t type, xcb_keycode_t code) {
    xcb_test_fake_input(Connection(), type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

// Keys are released in the reverse order of pressing, so the letter goes down and up while both
// modifiers are held, and the one flush sends all six events together. Keycodes are looked up
// again on every call.
void PressCtrlAltH() {
    const xcb_keycode_t ctrl = Keycode(0xffe3), alt = Keycode(0xffe9), h = Keycode('h');
    Fake(XCB_KEY_PRESS, ctrl);
    Fake(XCB_KEY_PRESS, alt);
    Fake(XCB_KEY_PRESS, h);
    Fake(XCB_KEY_RELEASE, h);
    Fake(XCB_KEY_RELEASE, alt);
    Fake(XCB_KEY_RELEASE, ctrl);
    xcb_flush(Connection());
}

// Runs the event loop in slices of at most 20 ms until the condition holds, and gives up with
// false after five seconds.
bool WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Pending events are handled first so the windows have painted; window 0 grabs the whole screen,
// which takes in the popup as well as the frame.
void Grab(const std::string& dir, const char* name) {
    QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(dir + "/" + name));
}

class BlackView : public QWidget, public shell::ViewHooks {
public:
    void SetViewMode(int) override {}
    void KeepSignalWindowInside() override {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

}  // namespace

// Each failing step ends with its own exit code, so the step can be told from the status alone;
// the optional first argument is the directory for the screen grabs.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string dir = argc > 1 ? argv[1] : ".";
    if (QGuiApplication::platformName() != "xcb") {
        std::fprintf(stderr, "needs an X server (run under xvfb-run)\n");
        return 2;
    }
    CMainFrame frame;
    if (!frame.LoadFrame()) return 3;
    auto* view = new BlackView;
    frame.SetView(view, view);
    frame.setGeometry(40, 40, 900, 600);
    frame.show();
    QLabel popup(QString::fromUtf8("代码精灵"), nullptr, Qt::Tool);
    popup.setGeometry(980, 80, 200, 120);
    popup.show();
    // Shown and then hidden, this window stands for one the user has closed: the second key press
    // must leave it hidden.
    QLabel closedByUser(QString::fromUtf8("已关闭"));
    closedByUser.show();
    closedByUser.hide();
    if (!WaitFor([&] { return frame.isVisible() && popup.isVisible(); })) return 4;
    // The key works while one of the program's own windows has the focus.
    frame.activateWindow();
    if (!WaitFor([&] { return QGuiApplication::focusWindow() == frame.windowHandle(); })) return 11;
    Grab(dir, "hot_key_1_shown.png");

    PressCtrlAltH();
    if (!WaitFor([&] { return !frame.isVisible() && !popup.isVisible(); })) {
        std::fprintf(stderr, "the first Ctrl+Alt+H did not hide the windows\n");
        return 5;
    }
    Grab(dir, "hot_key_2_hidden.png");

    PressCtrlAltH();
    if (!WaitFor([&] { return frame.isVisible() && popup.isVisible(); })) {
        std::fprintf(stderr, "the second Ctrl+Alt+H did not show the windows again\n");
        return 6;
    }
    if (closedByUser.isVisible()) return 7;
    Grab(dir, "hot_key_3_shown_again.png");

    // With NumLock on, X11 reports one more modifier: the key still works.
    const xcb_keycode_t numLock = Keycode(0xff7f);
    if (!numLock) return 10;
    // Pressing and releasing the lock key switches it on, so the following presses carry one more
    // modifier.
    Fake(XCB_KEY_PRESS, numLock);
    Fake(XCB_KEY_RELEASE, numLock);
    PressCtrlAltH();
    if (!WaitFor([&] { return !frame.isVisible(); })) {
        std::fprintf(stderr, "Ctrl+Alt+H with NumLock on did not hide the frame\n");
        return 8;
    }
    PressCtrlAltH();
    if (!WaitFor([&] { return frame.isVisible(); })) return 9;
    std::puts("hot key hides and shows the program's windows");
    return 0;
}
