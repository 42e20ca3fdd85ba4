// The view's runner keeps synchronisations apart: A, then B and A again
// while A runs, gives the runs A and A, one after the other, and tells which
// stock waits.
#include "shell/view/sync_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include "exchange/sync/worker_launcher.h"
#include "platform/report_channel.h"
#include "platform/report_messages.h"

namespace {

std::unique_ptr<exchange::SyncRequest> RequestFor(const char* code) {
    auto r = std::make_unique<exchange::SyncRequest>();
    r->items.push_back({"SS", code, "", 0, exchange::kOpenEndDate});
    return r;
}

// A routine that records each run and holds it until released.
struct HeldRoutine {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> runs;
    int releases = 0;
    int active = 0;
    int maxActive = 0;
    int idleCalls = 0;

    void Run(exchange::SyncRequest* r) {
        std::unique_lock<std::mutex> lock(mutex);
        runs.push_back(r->items.front().code);
        maxActive = std::max(maxActive, ++active);
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return releases > 0; });
        --releases;
        --active;
        delete r;  // as the receiver of the final report does
    }
    bool WaitFor(std::size_t runCount) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return runs.size() >= runCount; });
    }
    bool WaitIdleCall() {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return idleCalls > 0; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex);
        ++releases;
        changed.notify_all();
    }
};

TEST(SyncRunner, NewerRequestReplacesTheWaitingOneAndRunsAfter) {
    HeldRoutine held;
    SyncRunner runner([&held](exchange::SyncRequest* r) { held.Run(r); },
                      [&held] {
                          std::lock_guard<std::mutex> lock(held.mutex);
                          ++held.idleCalls;
                          held.changed.notify_all();
                      });
    EXPECT_TRUE(runner.IsIdle());
    runner.Submit(RequestFor("A"));
    ASSERT_TRUE(held.WaitFor(1));
    EXPECT_FALSE(runner.WaitingNames("SS", "A"));  // running, not waiting
    runner.Submit(RequestFor("B"));
    EXPECT_TRUE(runner.WaitingNames("SS", "B"));
    runner.Submit(RequestFor("A"));  // B never starts; it is freed here
    EXPECT_FALSE(runner.IsIdle());
    EXPECT_TRUE(runner.WaitingNames("SS", "A"));
    EXPECT_FALSE(runner.WaitingNames("SS", "B"));
    EXPECT_FALSE(runner.WaitingNames("SZ", "A"));
    held.Release();
    ASSERT_TRUE(held.WaitFor(2));
    EXPECT_FALSE(runner.IsIdle());
    EXPECT_FALSE(runner.WaitingNames("SS", "A"));
    held.Release();
    ASSERT_TRUE(held.WaitIdleCall());
    EXPECT_TRUE(runner.IsIdle());
    std::lock_guard<std::mutex> lock(held.mutex);
    EXPECT_EQ(held.runs, (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(held.maxActive, 1);
    EXPECT_EQ(held.idleCalls, 1);
}

TEST(SyncRunner, DestroyedRunnerStartsNothingAfterTheRunningOne) {
    HeldRoutine held;
    {
        SyncRunner runner([&held](exchange::SyncRequest* r) { held.Run(r); });
        runner.Submit(RequestFor("A"));
        ASSERT_TRUE(held.WaitFor(1));
        runner.Submit(RequestFor("B"));
    }
    held.Release();
    held.Release();
    // Give a wrongly started B the chance to show up before looking.
    exchange::Workers().JoinAll();
    std::lock_guard<std::mutex> lock(held.mutex);
    EXPECT_EQ(held.runs, (std::vector<std::string>{"A"}));
}

// The view waits for a final report of every request it submits; when no
// thread can be had for the run, that report comes at once and says so.
TEST(SyncRunner, ARunThatCannotStartEndsWithAFailedReport) {
    struct Seen {
        int status;
        std::string text;
    };
    std::vector<Seen> seen;
    auto window = std::make_shared<platform::HeadlessReportTarget>(
        [&seen](unsigned message, platform::WParam, platform::LParam lParam) {
            EXPECT_EQ(message, platform::WM_DATASYNC_REPORT);
            auto* request = exchange::BlockFrom<exchange::SyncRequest>(lParam);
            seen.push_back({request->status, request->text});
            if (request->status != exchange::kReportProgress) delete request;  // as the view does
        });
    std::atomic<int> runs{0};
    SyncRunner runner([&runs](exchange::SyncRequest* r) {
        ++runs;
        delete r;
    });
    exchange::Workers().SetThreadStarter([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    auto request = RequestFor("A");
    request->window = window;
    request->message = platform::WM_DATASYNC_REPORT;
    runner.Submit(std::move(request));
    exchange::Workers().SetThreadStarter({});
    window->Close();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front().status, exchange::kReportFailed);
    EXPECT_EQ(seen.front().text, exchange::kWorkerNotStartedText);
    EXPECT_TRUE(runner.IsIdle());
    EXPECT_EQ(runs, 0);
}

}  // namespace
