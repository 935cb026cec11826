#include "platform/MessageBox.h"

#include <QMessageBox>

namespace {

MessageResponder& Responder()
{
    static MessageResponder responder;
    return responder;
}

QMessageBox::Icon ToQtIcon(MessageIcon icon)
{
    return icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Question;
}

}  // namespace

MessageAnswer AskYesNo(const std::string& title, const std::string& text, MessageIcon icon)
{
    if (const MessageResponder& responder = Responder())
        return responder(MessageRequest{title, text, icon});

    // No parent: the box belongs to the desktop, like the system's own, and
    // its title bar lets the user move it off the window it is about.
    QMessageBox box(ToQtIcon(icon), QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    // Closing the box without a choice (Escape, the frame) answers No, as
    // the No button is its escape button.
    return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

void SetMessageResponder(MessageResponder responder)
{
    Responder() = std::move(responder);
}
