// Moves the crosshair over the real chart view on the offscreen platform:
// 1200 bars loaded, MA, VOL and the trade signals shown, 1000 mouse moves,
// each timed from the mouse event to the end of the paint it causes.
// Two sizes: 1280x800 with 100 bars shown and 1920x1080 with 1000.
// Goal: under 4 ms p99 at both.
#include <time.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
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
#include "shell/panes/screen_set.h"
#include "shell/view/tarnwick_view.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kBars = 1200;
int g_warmUp = 50;
int g_frames = 1000;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> times, double p) {
    const std::size_t k = std::min(times.size() - 1, static_cast<std::size_t>(p * times.size()));
    std::nth_element(times.begin(), times.begin() + k, times.end());
    return times[k];
}

// False when the view was never shown or drew no bar.
bool Run(int width, int height, int shownBars, const char* picture) {
    CTarnwickView view(nullptr);
    view.resize(width, height);
    view.IndicatorPane().SelectIndicator("VOL");
    view.IndicatorPane().SelectIndicator("BS");
    view.IndicatorPane().SelectIndicator("MA");
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) return false;
    view.SetViewMode(1);
    g_ScreenSet.visibleBars = shownBars;
    g_ScreenSet.firstVisibleBar = kBars - shownBars;
    bool painted = false;
    QObject::connect(&view, &CTarnwickView::Painted, [&painted] { painted = true; });
    // The first paint lays the chart out.
    while (!painted) QApplication::processEvents(QEventLoop::AllEvents);

    const RectF r = g_ScreenSet.crosshairRect;
    std::vector<double> times;
    std::vector<double> cpuTimes;  // the user-interface thread's own time, without waits for a core
    for (int frame = 0; frame < g_warmUp + g_frames; ++frame) {
        // Across the chart two pixels a frame, up and down across the panes.
        const QPointF at(r.X + 1 + static_cast<float>((frame * 2) % static_cast<int>(r.Width - 2)),
                         r.Y + 1 + static_cast<float>((frame * 7) % static_cast<int>(r.Height - 2)));
        QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        painted = false;
        const double cpuStart = ThreadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        QApplication::sendEvent(&view, &move);
        while (!painted) QApplication::processEvents(QEventLoop::AllEvents);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (frame >= g_warmUp) {
            times.push_back(ms);
            cpuTimes.push_back(ThreadCpuMs() - cpuStart);
        }
    }
    std::printf("crosshair over the view, %dx%d, %d bars loaded, %d shown, MA + VOL + BS, %d moves\n", width, height,
                kBars, g_ScreenSet.barsDrawn, g_frames);
    std::printf("  median  %6.3f ms\n", Percentile(times, 0.5));
    std::printf("  p99     %6.3f ms\n", Percentile(times, 0.99));
    std::printf("  worst   %6.3f ms\n", *std::max_element(times.begin(), times.end()));
    std::printf("  thread cpu median %6.3f ms, p99 %6.3f ms\n", Percentile(cpuTimes, 0.5), Percentile(cpuTimes, 0.99));
    std::printf("  goal    p99 < 4 ms\n");
    if (picture) view.grab().save(QString::fromLocal8Bit(picture));
    return g_ScreenSet.barsDrawn > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const bool smoke = bench::IsSmokeRun(argc, argv);
    if (smoke) {
        g_warmUp = 1;
        g_frames = 5;
    }
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd(dir.path());
    data::ReadVersionInfo();
    if (!testsupport::OpenFixtureDatabase()) {
        std::printf("cannot create the benchmark database\n");
        return 1;
    }
    testsupport::AddDailyBars("SS", "000001", testsupport::DriftingSawToothBarLines(kBars));
    if (!g_DataCenter.LoadStock("000001", "SS")) return 1;
    {
        // A trade every few days, so markers are drawn across the window.
        std::vector<int> signals;
        for (int i = 0; i < kBars; ++i) signals.push_back(i / 5 % 2);
        std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
        g_DataCenter.SetSignals(std::move(signals));
    }

    const char* first = argc > 1 && !smoke ? argv[1] : nullptr;  // pictures to look at
    const char* second = argc > 2 && !smoke ? argv[2] : nullptr;
    bool drawn = Run(1280, 800, 100, first);
    drawn = Run(1920, 1080, 1000, second) && drawn;

    g_Database.Close();
    if (!drawn) std::printf("a view was not shown or drew no bar\n");
    return drawn ? 0 : 1;
}
