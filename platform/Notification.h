#pragma once
// A notice that does not stop the program: a box the user may close when
// convenient, while the window and the card go on. Tests install a sink
// that records the notices instead.

#include <functional>
#include <string>

class QWidget;

struct NotificationRequest {
    std::string title;
    std::string text;
};

using NotificationSink = std::function<void(const NotificationRequest&)>;

// Shows the text over parent's window and returns at once.
void ShowNotification(QWidget* parent, const std::string& title, const std::string& text);

// Replaces the box; an empty sink brings it back.
void SetNotificationSink(NotificationSink sink);
