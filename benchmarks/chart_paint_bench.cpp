// Times the whole chart paint as a mouse move causes it: 1200 bars loaded,
// 100 visible, MA, VOL and the trade signals shown, 1280x800 ARGB32, the
// crosshair on a new bar every frame. Goal: under 4 ms a frame. The check:
// every frame draws the 100 visible bars. A smoke run (--smoke) paints five.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "benchmarks/bench_options.h"
#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/series_lock.h"
#include "shell/panes/chart_paint.h"
#include "shell/panes/cross_pane.h"
#include "shell/panes/indicator_pane.h"
#include "shell/panes/main_pane.h"
#include "shell/panes/screen_set.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kBars = 1200;

// Takes the times by value because nth_element reorders them. The index is clamped to the last
// element, so with five smoke frames p = 0.99 gives min(4, 4.95 → 4) = 4, the worst frame.
double Percentile(std::vector<double> times, double p) {
    const std::size_t k = std::min(times.size() - 1, static_cast<std::size_t>(p * times.size()));
    std::nth_element(times.begin(), times.begin() + k, times.end());
    return times[k];
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is forced only when none is set, so a machine without a display can
    // still create the QGuiApplication, and a caller's own choice is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const bool smoke = bench::IsSmokeRun(argc, argv);
    const int warmUp = smoke ? 1 : 50;
    const int frames = smoke ? 5 : 1000;
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd(dir.path());
    if (!testsupport::OpenFixtureDatabase()) {
        std::printf("cannot create the benchmark database\n");
        return 1;
    }
    testsupport::AddDailyBars("SS", "000001", testsupport::DriftingSawToothBarLines(kBars));
    if (!g_DataCenter.LoadStock("000001", "SS")) return 1;
    {
        // A trade every few days, so markers are drawn across the window.
        std::vector<int> signals;
        // i / 5 % 2 gives 0 for bars 0–4, 1 for bars 5–9, 0 again for 10–14, so the signal flips
        // every five bars.
        for (int i = 0; i < kBars; ++i) signals.push_back(i / 5 % 2);
        // The signals are replaced while g_SeriesLock is held, the same lock the series are read
        // under.
        std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
        g_DataCenter.SetSignals(std::move(signals));
    }

    CMainPane mainPane;
    CIndicatorPane indicatorPane;
    CCrossPane crossPane;
    indicatorPane.SelectIndicator("VOL");
    indicatorPane.SelectIndicator("BS");
    indicatorPane.SelectIndicator("MA");
    g_ScreenSet.visibleBars = 100;
    // Shows the newest 100 bars, indices 1100 to 1199.
    g_ScreenSet.firstVisibleBar = kBars - 100;

    QImage image(1280, 800, QImage::Format_ARGB32);
    std::vector<double> times;
    bool allDrawn = true;
    for (int frame = 0; frame < warmUp + frames; ++frame) {
        // x runs 70 to 1219 and y 100 to 499, both rising by one each frame; frame 1 is (71, 101).
        // The cursor therefore moves every frame and stays inside the 1280x800 image.
        g_ScreenSet.cursorPoint = {70.0f + static_cast<float>(frame % 1150), 100.0f + static_cast<float>(frame % 400)};
        const auto start = std::chrono::steady_clock::now();
        PaintChart(image, mainPane, indicatorPane, crossPane);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Warm-up frames are painted but not timed, yet the bars-drawn check below still covers
        // them.
        if (frame >= warmUp) times.push_back(ms);
        allDrawn = allDrawn && g_ScreenSet.barsDrawn == 100;
    }

    double sum = 0;
    for (double t : times) sum += t;
    std::printf("chart paint, 1280x800, %d bars loaded, %d visible, MA + VOL + BS, %d frames\n", kBars,
                g_ScreenSet.barsDrawn, frames);
    std::printf("  mean    %6.3f ms\n", sum / static_cast<double>(times.size()));
    std::printf("  median  %6.3f ms\n", Percentile(times, 0.5));
    std::printf("  p99     %6.3f ms\n", Percentile(times, 0.99));
    std::printf("  worst   %6.3f ms\n", *std::max_element(times.begin(), times.end()));
    std::printf("  goal    < 4 ms a frame\n");
    // Any first argument other than --smoke is taken as the file name for the last frame.
    if (argc > 1 && !smoke) image.save(QString::fromLocal8Bit(argv[1]));  // a frame to look at

    g_Database.Close();
    if (!allDrawn) std::printf("a frame did not draw the 100 visible bars\n");
    return allDrawn ? 0 : 1;
}
