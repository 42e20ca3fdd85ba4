// One fixture for the data-server workers: a fresh database in a temporary
// working directory, the helper library loaded, a fake data
// server as HOST, a recording message service, the exchange state at its
// start values, and a runner that starts a worker on its own thread with a
// headless window that records every report.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/settings.h"
#include "exchange/fetch/helper_library.h"
#include "exchange/fetch/program_directory.h"
#include "exchange/sync/exchange_state.h"
#include "exchange/sync/thread_report.h"
#include "platform/machine_id.h"
#include "platform/user_message.h"
#include "tests/support/fake_data_fixture.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"
#include "tools/loopback_server/data_server.h"

namespace synctest {

// Another process's write lock on the program's database file: a second
// connection holding BEGIN IMMEDIATE until it goes. The program's own
// connection waits only a moment for it, so a test that meets it stays quick.
class OtherWriter {
public:
    OtherWriter() {
        std::filesystem::path file;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
            if (entry.path().extension() == ".db3") file = entry.path();
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK ||
            sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "no write lock on " << file;
        auto lock = g_Database.Lock();
        sqlite3_busy_timeout(g_Database.Handle(), 50);
    }
    ~OtherWriter() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        auto lock = g_Database.Lock();
        sqlite3_busy_timeout(g_Database.Handle(), 5000);
    }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

private:
    sqlite3* db_ = nullptr;
};

struct SeenReport {
    unsigned message = 0;
    platform::WParam wParam = 0;
    int status = 0;
    std::string text;
};

inline std::vector<std::string> TextsOf(const std::vector<SeenReport>& reports) {
    std::vector<std::string> texts;
    for (const auto& r : reports) texts.push_back(r.text);
    return texts;
}

// Every row of a query on the program's connection.
inline std::vector<std::string> Rows(const std::string& sql) { return testsupport::QueryLines(g_Database, sql); }

class SyncWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Database.Close();
        platform::InstallUserMessageService(&messages);
        platform::SetClientIdentifierOverride(123456u);
        data::ReadVersionInfo();
        ASSERT_EQ(data::GetVersionNumber(), 1106);
        ASSERT_TRUE(testsupport::OpenFixtureDatabase());
        fetch::SetProgramDirectoryOverride(std::filesystem::path(QUESSA_DIR));
        ASSERT_TRUE(fetch::LoadHelperLibrary());
        g_Settings.Replace({{"HOST", server.Host()}});
        ResetExchangeState();
        // Start every test from a data hub without a stock.
        ASSERT_TRUE(g_DataCenter.LoadStock("000000", "XX"));
        messages.Clear();
    }
    void TearDown() override {
        // Leave g_DataCenter without a stock and without a rule.
        g_DataCenter.LoadStock("000000", "XX");
        g_DataCenter.LoadStrategy();
        fetch::FreeHelperLibrary();
        fetch::SetProgramDirectoryOverride(std::nullopt);
        g_Settings.Clear();
        g_Database.Close();
        ResetExchangeState();
        platform::SetClientIdentifierOverride(std::nullopt);
        platform::InstallUserMessageService(nullptr);
    }

    static void ResetExchangeState() {
        g_LatestCloseDate = 0;
        g_CleanToDate = 0;
        g_NewsList.clear();
        g_HostList.clear();
    }

    // Runs the worker on its own thread against a recording window that frees
    // the block on the final report, as a starter's window does. The worker
    // ends on its own: every fetch is bounded by the client's time-outs and
    // the server's deadline.
    template <class Block, class Proc>
    std::vector<SeenReport> Run(Block* block, unsigned message, Proc proc) {
        std::vector<SeenReport> seen;
        auto window = std::make_shared<platform::HeadlessReportTarget>(
            [&seen](unsigned msg, platform::WParam wParam, platform::LParam lParam) {
                auto* b = exchange::BlockFrom<Block>(lParam);
                seen.push_back({msg, wParam, b->status, b->text});
                if (b->status != exchange::kReportProgress) delete b;
            });
        block->window = window;
        block->message = message;
        unsigned exitCode = 0;
        std::thread worker([&] { exitCode = proc(block); });
        worker.join();
        window->Close();
        EXPECT_EQ(exitCode, 1u);
        return seen;
    }

    // "script mrkt+stck frst-last" for each stock request, "script" for the others.
    std::vector<std::string> RequestLog() {
        std::vector<std::string> log;
        for (const auto& request : server.http().Requests()) {
            std::string line = request.path.substr(1);
            auto q = loopback::ParseQuery(request.query);
            if (q.count("pdate")) line += " pdate=" + q["pdate"];
            if (q.count("frst")) line += " " + q["mrkt"] + q["stck"] + " " + q["frst"] + "-" + q["last"];
            log.push_back(line);
        }
        return log;
    }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd{dir.path()};
    platform::RecordingMessageService messages;
    loopback::DataServer server{testsupport::DefaultFakeDataFixture(), std::chrono::seconds(120)};
};

}  // namespace synctest
