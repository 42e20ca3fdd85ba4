// The browser popup itself, offscreen, linked straight to the web engine.
#include "shell/popups/html_view_dlg.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>
#include <string>

#include "tests/shell/popups/browser_test_pages.h"
#include "tools/loopback_server/http_server.h"

namespace {

// Non-HTTP addresses make Create fail, and no window appears.
TEST(HtmlViewDlgTest, ShowsLoadedPagesOnlyAndRefusesOtherSchemes) {
    for (const char* url : {"file:///etc/hostname", "javascript:alert(1)", "ftp://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        CHtmlViewDlg popup(nullptr);
        popup.SetUrl(url);
        EXPECT_FALSE(popup.Create());
        EXPECT_FALSE(popup.isVisible());
    }

    loopback::HttpServer server;
    server.SetResponse("/qstart.php", testsupport::TitledPage("快速入门"));
    CHtmlViewDlg popup(nullptr);
    popup.SetUrl(server.Url("/qstart.php"));
    ASSERT_TRUE(popup.Create());
    // Create succeeds but leaves the popup hidden until the page has loaded. It then shows, and
    // the caption takes the page title.
    EXPECT_FALSE(popup.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.isVisible(); }, 60000));
    EXPECT_TRUE(testsupport::CaptionBecomes(&popup, "Veltram - 快速入门", 20000)) << popup.windowTitle().toStdString();

    // The server is destroyed at the end of the block, leaving a port nobody listens on.
    int closedPort = 0;
    {
        loopback::HttpServer gone;
        closedPort = gone.port();
    }
    CHtmlViewDlg unreachable(nullptr);
    unreachable.SetUrl("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    // Create still succeeds for an unreachable address. The failed load reports false and keeps
    // the popup hidden.
    ASSERT_TRUE(unreachable.Create());
    QSignalSpy finished(unreachable.Browser(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(unreachable.isVisible());
}

// The server must see each path exactly once, with %20 kept as given. A re-encoded path or a
// second fetch would fail the count.
TEST(HtmlViewDlgTest, GoesToAddressesWithEncodedBlanks) {
    struct Case {
        const char* path;    // as the server sees it
        const char* target;  // what the popup is given
    };
    const Case cases[] = {
        // path                         target
        {"/news/2024%20spring.html", "/news/2024%20spring.html"},
        {"/search", "/search?q=a%20b"},
    };
    loopback::HttpServer server;
    for (const Case& c : cases) server.SetResponse(c.path, testsupport::TitledPage("新闻"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        CHtmlViewDlg popup(nullptr);
        popup.SetUrl(server.Url(c.target));
        ASSERT_TRUE(popup.Create());
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup.isVisible(); }, 60000));
        EXPECT_TRUE(testsupport::CaptionBecomes(&popup, "Veltram - 新闻", 20000)) << popup.windowTitle().toStdString();
        EXPECT_EQ(server.RequestsFor(c.path).size(), 1u);
    }
}

}  // namespace

// Each test gets the offscreen, sandbox-free application set up by RunBrowserTests.
int main(int argc, char** argv) { return testsupport::RunBrowserTests(argc, argv); }
