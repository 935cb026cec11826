#pragma once
// The Yes/No question box. Tests install a responder that answers and
// records, so no test ever blocks on a dialog.

#include <functional>
#include <string>

enum class MessageIcon { Warning, Question };
// Dismissed: the box was closed without a choice (Escape, its frame).
enum class MessageAnswer { Yes, No, Dismissed };

struct MessageRequest {
    std::string title;
    std::string text;
    MessageIcon icon;
    MessageAnswer defaultAnswer = MessageAnswer::Yes;  // what Return answers
};

using MessageResponder = std::function<MessageAnswer(const MessageRequest&)>;

// Asks and waits for the answer; Return answers defaultAnswer (Yes or No).
MessageAnswer AskYesNo(const std::string& title, const std::string& text, MessageIcon icon,
                       MessageAnswer defaultAnswer = MessageAnswer::Yes);

// Replaces the real box; an empty responder brings it back.
void SetMessageResponder(MessageResponder responder);
