// What the browser popup's tests serve and wait for, and their main().
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "tools/loopback_server/http_server.h"

namespace testsupport {

// An HTML page with that title.
inline loopback::HttpResponse TitledPage(const std::string& title) {
    return loopback::HttpResponse::Of(
        200, "<html><head><meta charset='utf-8'><title>" + title + "</title></head><body>hello</body></html>",
        {{"Content-Type", "text/html; charset=utf-8"}});
}

// Waits until the window carries the caption. A plain wait, since QTest's
// QTRY macros report a time-out to QTest only, never to the test.
inline bool CaptionBecomes(const QWidget* window, const std::string& caption, int milliseconds) {
    return QTest::qWaitFor([&] { return window->windowTitle() == QString::fromStdString(caption); }, milliseconds);
}

// Runs the tests offscreen in an application made as the program makes its
// own. The embedded browser runs without its sandbox here only: tests run as
// root.
inline int RunBrowserTests(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox --disable-background-networking", 1);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace testsupport
