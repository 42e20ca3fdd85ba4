// The program's road to the browser popup: the module comes from the program
// directory with the first page, into a process started without the web
// engine, and no popup is made when it cannot be loaded.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "exchange/fetch/program_directory.h"
#include "shell/popups/browser_loader.h"
#include "tests/shell/popups/browser_test_pages.h"
#include "tests/support/temp_dir.h"
#include "tools/loopback_server/http_server.h"

namespace {

namespace fs = std::filesystem;

bool WebEngineLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libQt6WebEngine") != std::string::npos;
}

class BrowserModuleTest : public ::testing::Test {
protected:
    void TearDown() override { fetch::SetProgramDirectoryOverride(std::nullopt); }
};

TEST_F(BrowserModuleTest, NoPopupWithoutAUsableModule) {
    loopback::HttpServer server;
    server.SetResponse("/news.html", testsupport::TitledPage("新闻"));
    testsupport::TempDir empty, foreign;
    // A library of that name without the factory: the helper library.
    fs::copy_file(QUESSA_LIBRARY, foreign.path() / "libtarnwick_browser.so");
    for (const fs::path& dir : {empty.path(), foreign.path()}) {
        SCOPED_TRACE(dir.string());
        fetch::SetProgramDirectoryOverride(dir);
        QWidget frame;
        QDialog* popup = nullptr;
        EXPECT_FALSE(ShowPageInPopup(&frame, popup, server.Url("/news.html")));
        EXPECT_EQ(popup, nullptr);
    }
    EXPECT_FALSE(WebEngineLoaded());
}

TEST_F(BrowserModuleTest, LoadsTheWebEngineWithTheFirstPage) {
    ASSERT_FALSE(WebEngineLoaded());
    loopback::HttpServer server;
    server.SetResponse("/qstart.php", testsupport::TitledPage("快速入门"));
    server.SetResponse("/news.html", testsupport::TitledPage("新闻"));
    fetch::SetProgramDirectoryOverride(fs::path(BROWSER_MODULE_DIR));

    QWidget frame;
    QDialog* popup = nullptr;
    // A refused address loads nothing.
    EXPECT_FALSE(ShowPageInPopup(&frame, popup, "file:///etc/hostname"));
    EXPECT_EQ(popup, nullptr);
    EXPECT_FALSE(WebEngineLoaded());

    ASSERT_TRUE(ShowPageInPopup(&frame, popup, server.Url("/qstart.php")));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(WebEngineLoaded());
    EXPECT_EQ(popup->parentWidget(), &frame);
    EXPECT_EQ(popup->objectName().toStdString(), "IDD_240");
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 60000));
    EXPECT_TRUE(testsupport::CaptionBecomes(popup, "Veltram - 快速入门", 20000)) << popup->windowTitle().toStdString();

    // The next page replaces the popup.
    QPointer<QDialog> first(popup);
    ASSERT_TRUE(ShowPageInPopup(&frame, popup, server.Url("/news.html")));
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(testsupport::CaptionBecomes(popup, "Veltram - 新闻", 60000)) << popup->windowTitle().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    // As the program starts: no web engine yet.
    return testsupport::RunBrowserTests(argc, argv);
}
