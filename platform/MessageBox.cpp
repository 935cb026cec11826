#include "platform/MessageBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

// A box that tells a choice from a dismissal: QMessageBox itself turns
// Escape and the frame's close into a click on its No button.
class QuestionBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool Dismissed() const { return dismissed_; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            dismissed_ = true;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        dismissed_ = true;
        QMessageBox::closeEvent(event);
    }

private:
    bool dismissed_ = false;
};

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

MessageAnswer AskYesNo(const std::string& title, const std::string& text, MessageIcon icon,
                       MessageAnswer defaultAnswer)
{
    if (const MessageResponder& responder = Responder())
        return responder(MessageRequest{title, text, icon, defaultAnswer});

    // No parent: the box belongs to the desktop, like the system's own, and
    // its title bar lets the user move it off the window it is about.
    QuestionBox box(ToQtIcon(icon), QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultAnswer == MessageAnswer::No ? QMessageBox::No : QMessageBox::Yes);
    const int result = box.exec();
    if (box.Dismissed())
        return MessageAnswer::Dismissed;
    return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

void SetMessageResponder(MessageResponder responder)
{
    Responder() = std::move(responder);
}
