/*
 * Checks that an installed recording service answers ShowMessage from its script even when called
 * on another thread, answers Cancel once the script runs out, and keeps every text shown, in
 * order.
 */
#include "platform/user_message.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

TEST(UserMessage, RecordingServiceAnswersAsScriptedFromAnyThread) {
    RecordingMessageService recorder;
    InstallUserMessageService(&recorder);
    recorder.Script({MessageAnswer::Yes});
    MessageAnswer first = MessageAnswer::Ok;
    std::thread worker([&] { first = ShowMessage("删除？", MessageButtons::YesNo); });
    worker.join();
    EXPECT_EQ(first, MessageAnswer::Yes);
    // Script used up: the cautious answer.
    EXPECT_EQ(ShowMessage("继续？", MessageButtons::OkCancel), MessageAnswer::Cancel);
    EXPECT_EQ(recorder.ShownTexts(), (std::vector<std::string>{"删除？", "继续？"}));
    // Uninstalled before the recorder goes out of scope, so later calls never reach it.
    InstallUserMessageService(nullptr);
}
