// One fixture for the tests of the application object's data operations:
// a fresh working directory, a closed g_Database, an empty g_Settings and a
// recording message service, all reset again at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/database.h"
#include "core/data/settings.h"
#include "platform/user_message.h"
#include "tests/support/temp_dir.h"

// Every row of a query, values joined by '|', NULL as "<null>".
inline std::vector<std::string> QueryLines(Database& db, const std::string& sql) {
    std::vector<std::string> out;
    auto rows = db.QueryText(sql);
    EXPECT_TRUE(rows) << sql;
    if (!rows) return out;
    for (const auto& row : *rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) line += '|';
            line += row[i] ? *row[i] : "<null>";
        }
        out.push_back(line);
    }
    return out;
}

class AppDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Database.Close();
        g_Settings.Clear();
        platform::InstallUserMessageService(&messages);
    }
    void TearDown() override {
        g_Database.Close();
        g_Settings.Clear();
        platform::InstallUserMessageService(nullptr);
    }

    static std::vector<std::string> Rows(const std::string& sql) { return QueryLines(g_Database, sql); }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd{dir.path()};
    platform::RecordingMessageService messages;
};
