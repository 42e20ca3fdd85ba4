// A fresh database in a temporary working directory, a recording message
// service and a data hub of the test's own (g_DataCenter stays untouched).
#pragma once

#include <gtest/gtest.h>

#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "platform/user_message.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"

class DataCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Database.Close();
        platform::InstallUserMessageService(&messages);
        data::ReadVersionInfo();
        ASSERT_TRUE(testsupport::OpenFixtureDatabase());
        messages.Clear();
    }
    void TearDown() override {
        g_Database.Close();
        platform::InstallUserMessageService(nullptr);
    }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd{dir.path()};
    platform::RecordingMessageService messages;
    CDataCenter hub;
};
