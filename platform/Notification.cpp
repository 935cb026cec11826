/*
 * Hands each notice to one replaceable sink shared by the whole process or, while that is empty,
 * to a non-blocking warning box.
 */
#include "platform/Notification.h"

#include <QMessageBox>

namespace {

NotificationSink& Sink()
{
    // Built on first call, so it is ready even during static initialisation.
    static NotificationSink sink;
    return sink;
}

}  // namespace

void ShowNotification(QWidget* parent, const std::string& title, const std::string& text)
{
    if (const NotificationSink& sink = Sink()) {
        sink(NotificationRequest{title, text});
        return;
    }
    // Parent owns it until the user closes it; not modal, so nothing waits.
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(title), QString::fromStdString(text),
                                QMessageBox::Ok, parent);
    // Otherwise Qt could take tags in the text for formatting.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void SetNotificationSink(NotificationSink sink)
{
    Sink() = std::move(sink);
}
