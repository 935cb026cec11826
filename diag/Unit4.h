/*
 * Declares a dialog that builds its widgets and fills its texts once, in the constructor, and
 * afterwards only changes size. Turning to a text page gives it the wide size, turning to the
 * product page the design size, and each change lays out the notebook and the OK button again.
 */
#pragma once
// TAboutDlg, the about dialog: "Product", "History" and "ToDo" pages.

#include "platform/Form.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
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
    QLabel* ProgramIcon1() const { return ProgramIcon1_; }
    QLabel* ProductName() const { return ProductName_; }
    QLabel* Version() const { return Version_; }
    QLabel* Copyright() const { return Copyright_; }
    QLabel* Comment() const { return Comment_; }

protected:
    void FormOnResize() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabWidget* AboutNB_ = nullptr;
    QFrame* Panel1_ = nullptr;
    QLabel* ProgramIcon1_ = nullptr;
    QLabel* ProductName_ = nullptr;
    QLabel* Version_ = nullptr;
    QLabel* Copyright_ = nullptr;
    QLabel* Comment_ = nullptr;
    QPlainTextEdit* Memo1_ = nullptr;
    QPlainTextEdit* Memo2_ = nullptr;
    QPushButton* OkButton_ = nullptr;

    // Outer sizes, window frame included: a client width of 429 with 4 pixels of frame on either
    // side gives 437.
    int32_t DesignWidth_ = 0;
    int32_t DesignHeight_ = 0;
    int32_t WideWidth_ = 720;
    int32_t WideHeight_ = 600;

    void CreateComponents();
    void CreateProductPage();
    QPlainTextEdit* CreateTextPage(const QString& title);
    void AboutDlgOnCreate(const CommentBlockReader& readCommentBlock);
    void FillMemo(QPlainTextEdit* memo, const CommentBlockReader& readCommentBlock, const std::string& tag);
    void TakeDesignSize();
    void LayOutProductPage();
    // Lifts the fixed size before resizing, since the old limits would hold the window back.
    void SetDialogSize(int outerWidth, int outerHeight);
    void AboutNBOnPageChanged();
    void OkButtonOnClick();
};
