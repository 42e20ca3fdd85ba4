/*
 * Creates the process's QApplication on first call, from static argc and argv, which QApplication
 * needs to outlive it.
 */
#include "tests/support/widget_app.h"

#include <QApplication>

namespace testsupport {

QApplication& EnsureWidgetApplication() {
    static int argc = 1;
    static char name[] = "tarnwick-test";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

}  // namespace testsupport
