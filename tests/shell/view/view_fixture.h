// The view on the offscreen platform: a fixture database of favourites in a
// temporary working directory, the helper library and a fake data server
// for the synchronisations the view starts, a frame double that keeps the
// command actions, and the view itself at 800 x 600 after its initial update.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/user_message.h"
#include "shell/common/frame_hooks.h"
#include "shell/view/tarnwick_view.h"
#include "tests/support/temp_dir.h"
#include "tools/loopback_server/data_server.h"

namespace viewtest {

// The application object, once for the test program.
void EnsureApplication();

// Stands in for the main frame: one action per command id, named as the
// frame names them, and a record of what the view asked.
class FakeFrame : public shell::FrameHooks {
public:
    FakeFrame();
    void SelectModeTab(int mode) override { tabs.push_back(mode); }
    void StartBusyAnimation() override { ++busyStarts; }
    void StopBusyAnimation() override { StopBusyAnimation(true); }  // the done picture, as the frame
    void StopBusyAnimation(bool ok) override {
        ++busyStops;
        busyStopOks.push_back(ok);
    }
    std::string GetReportNote() const override { return {}; }
    QAction* CommandAction(int id) override;

    QObject owner;
    std::map<int, QAction*> actions;
    std::vector<int> tabs;
    int busyStarts = 0;
    int busyStops = 0;
    std::vector<bool> busyStopOks;  // per stop: the done picture (true) or the failed one
};

// A favourite row of that version without a strategy.
void AddFavouriteRow(const std::string& market, const std::string& code, int version = 1106);

// Favourites SS600000 (a report, signal 买入), SZ000001 and SZ000002, with
// bars in the database and newer ones on the server.
loopback::DataFixture ViewServerFixture();

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the view, runs its initial update and waits until the first
    // synchronisation is over.
    void StartView();
    // Waits until no synchronisation runs or waits and syncing is clear.
    bool WaitSyncIdle(int timeoutMs = 20000);
    // Shows the stock in the chart once its synchronisation is over, and
    // waits for the chart's first paint.
    void ShowChart(const std::string& code, const std::string& market);
    QAction* Action(int id) { return frame.CommandAction(id); }
    void Trigger(int id) { Action(id)->trigger(); }
    // A picture of the widget, kept beside the test for a person to look at.
    void KeepScreenshot(QWidget* widget, const std::string& name);

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd{dir.path()};
    platform::RecordingMessageService messages;
    loopback::DataServer server{ViewServerFixture(), std::chrono::seconds(120)};
    FakeFrame frame;
    std::unique_ptr<CTarnwickView> view;
};

}  // namespace viewtest
