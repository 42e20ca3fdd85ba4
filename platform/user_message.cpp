/*
 * Routes message boxes through one process-wide service pointer, which InstallUserMessageService
 * stores atomically and ShowMessage loads on each call. Without a service, the text goes to
 * standard error under a mutex, so lines from several threads do not mix, and the cautious answer
 * is returned. The recording service keeps every message and answers from its script, both under
 * one mutex.
 */
#include "platform/user_message.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

std::atomic<UserMessageService*> g_service{nullptr};
std::mutex g_fallback_mutex;

}  // namespace

MessageAnswer CautiousAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel: return MessageAnswer::Cancel;
        case MessageButtons::YesNo: return MessageAnswer::No;
        // Ok offers no safer choice, so it falls through to Ok, as does any unlisted value.
        case MessageButtons::Ok: break;
    }
    return MessageAnswer::Ok;
}

void InstallUserMessageService(UserMessageService* service) { g_service.store(service); }

MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) {
    UserMessage message{std::string(text), buttons, icon};
    // The pointer is loaded once per call, so the service must outlive any call that picked it up.
    if (UserMessageService* service = g_service.load()) return service->Show(message);
    std::lock_guard<std::mutex> lock(g_fallback_mutex);
    std::fprintf(stderr, "%s\n", message.text.c_str());
    return CautiousAnswer(buttons);
}

MessageAnswer RecordingMessageService::Show(const UserMessage& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    shown_.push_back(message);
    // Once the script runs out, every further message gets the cautious answer for its buttons.
    if (script_.empty()) return CautiousAnswer(message.buttons);
    MessageAnswer answer = script_.front();
    script_.pop_front();
    return answer;
}

void RecordingMessageService::Script(std::vector<MessageAnswer> answers) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.assign(answers.begin(), answers.end());
}

std::vector<UserMessage> RecordingMessageService::Shown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
}

std::vector<std::string> RecordingMessageService::ShownTexts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& m : shown_) texts.push_back(m.text);
    return texts;
}

void RecordingMessageService::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    shown_.clear();
    script_.clear();
}

}  // namespace platform
