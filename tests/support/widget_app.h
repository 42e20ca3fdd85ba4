// One QApplication for a window test program, made on first use.
#pragma once

class QApplication;

namespace testsupport {

QApplication& EnsureWidgetApplication();

}  // namespace testsupport
