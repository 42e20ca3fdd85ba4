/*
 * Builds the shared setting for chart tests: one process-wide Qt GUI application, a reset global
 * screen set, and a temporary working directory in which the fixture database is opened. Helpers
 * load bars into g_DataCenter, paint the three panes into an image, and count pixels of one
 * colour.
 */
#include "tests/shell/panes/chart_fixture.h"

#include <QGuiApplication>

#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/series_lock.h"
#include "shell/panes/chart_paint.h"
#include "shell/panes/screen_set.h"
#include "tests/support/fixture_db.h"

void EnsureGuiApplication() {
    // argc and argv are static because Qt requires them to stay valid for as long as the
    // application object exists.
    static int argc = 1;
    static char name[] = "panes_tests";
    static char* argv[] = {name, nullptr};
    // Left alive to the end of the process, as a program's application is.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

void ChartFixture::SetUp() {
    EnsureGuiApplication();
    g_ScreenSet = CScreenSet();
    // The temporary directory is created before the working directory is switched into it, and
    // both happen before the database opens.
    dir_ = std::make_unique<testsupport::TempDir>();
    cwd_ = std::make_unique<testsupport::ScopedWorkingDir>(dir_->path());
    ASSERT_TRUE(testsupport::OpenFixtureDatabase());
}

void ChartFixture::TearDown() {
    // An unknown stock empties the shown series for the next test.
    g_DataCenter.LoadStock("none", "XX");
    g_DataCenter.ClearSignals();
    g_Database.Close();
    // Reverse order of SetUp: the working directory is restored before the temporary directory is
    // removed.
    cwd_.reset();
    dir_.reset();
}

void ChartFixture::LoadBars(const std::string& bars, std::vector<int> signals) {
    testsupport::AddDailyBars("SS", "000001", bars);
    ASSERT_TRUE(g_DataCenter.LoadStock("000001", "SS"));
    // The signal series is replaced while g_SeriesLock is held.
    std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
    g_DataCenter.SetSignals(std::move(signals));
}

QImage ChartFixture::Render(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    PaintChart(image, mainPane, indicatorPane, crossPane);
    return image;
}

int CountPixels(const QImage& image, int x, int y, int width, int height, QRgb color) {
    int count = 0;
    // Both ranges are clipped to the image, so a rectangle with negative x or y, or one running
    // past the edge, only counts the pixels that exist.
    for (int py = std::max(y, 0); py < std::min(y + height, image.height()); ++py)
        for (int px = std::max(x, 0); px < std::min(x + width, image.width()); ++px)
            if (image.pixel(px, py) == color) ++count;
    return count;
}
