#pragma once
// TAboutDlg, the about dialog: "Product", "History" and "ToDo" pages.

#include "platform/Form.h"

#include <functional>
#include <string>
#include <vector>

class QTabWidget;
class QPlainTextEdit;
class QPushButton;

// Fills lines with the comment block of the main window's source text that
// starts with tag (the main window's ReadCommentBlock).
using CommentBlockReader = std::function<void(const std::string& tag, std::vector<std::string>& lines)>;

class TAboutDlg : public TForm {
    Q_OBJECT
public:
    explicit TAboutDlg(CommentBlockReader readCommentBlock);

    QTabWidget* AboutNB() const;
    QPlainTextEdit* Memo1() const;
    QPlainTextEdit* Memo2() const;
    QPushButton* OkButton() const;
};
