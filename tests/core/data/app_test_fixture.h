// One fixture for the tests of the application object's data operations:
// a fresh working directory, a closed g_Database, an empty g_Settings and a
// recording message service, all reset again at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/database.h"
#include "core/data/settings.h"
#include "tests/support/fixture_db.h"
#include "platform/user_message.h"
#include "tests/support/temp_dir.h"

using testsupport::QueryLines;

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
