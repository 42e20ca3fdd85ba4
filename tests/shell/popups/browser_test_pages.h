// What the browser popup's tests serve and wait for.
#pragma once

#include <QTest>
#include <QWidget>
#include <string>

#include "tests/support/http_test_server.h"

namespace testsupport {

// An HTML page with that title.
inline HttpResponse TitledPage(const std::string& title) {
    return HttpResponse::Of(
        200, "<html><head><meta charset='utf-8'><title>" + title + "</title></head><body>hello</body></html>",
        {{"Content-Type", "text/html; charset=utf-8"}});
}

// Waits until the window carries the caption. A plain wait, since QTest's
// QTRY macros report a time-out to QTest only, never to the test.
inline bool CaptionBecomes(const QWidget* window, const std::string& caption, int milliseconds) {
    return QTest::qWaitFor([&] { return window->windowTitle() == QString::fromStdString(caption); }, milliseconds);
}

}  // namespace testsupport
