// The program's message boxes as a service any thread may call. The GUI
// installs one that shows the box on the user-interface thread and waits for
// the answer; tests install a recording one that answers as scripted.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct UserMessage {
    std::string text;  // UTF-8
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

class UserMessageService {
public:
    virtual ~UserMessageService() = default;
    virtual MessageAnswer Show(const UserMessage& message) = 0;
};

// nullptr restores the fallback, which writes the text to standard error and
// gives the cautious answer (Ok, Cancel, No).
void InstallUserMessageService(UserMessageService* service);

MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::None);

// Keeps every message shown; answers from a script, then the cautious answer.
class RecordingMessageService final : public UserMessageService {
public:
    MessageAnswer Show(const UserMessage& message) override;

    void Script(std::vector<MessageAnswer> answers);
    std::vector<UserMessage> Shown() const;
    std::vector<std::string> ShownTexts() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<UserMessage> shown_;
    std::deque<MessageAnswer> script_;
};

MessageAnswer CautiousAnswer(MessageButtons buttons);

}  // namespace platform
