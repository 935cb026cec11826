/*
 * Checks the about dialog's texts, geometry, page switching, closing and picture on real widgets.
 * The fixture hands each dialog a reader that serves comment blocks from a map and records the
 * tags asked for, so most tests need no source file. Sizes are checked twice over: before the
 * dialog is shown, with the frame the design assumes, and after it, with the frame the platform
 * reports. Tests that depend on the real frame, the layout or the keyboard therefore show the
 * dialog and wait first.
 */
#include "diag/Unit4.h"

#include "TempDir.h"
#include "diag/CommentBlock.h"
#include "korbello/Version.h"
#include "platform/System.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <map>
#include <string>
#include <vector>

namespace {

class AboutDialog : public InTempDir {
protected:
    // The tags in the order the dialog asked for them, over all dialogs a test creates.
    std::vector<std::string> asked;
    std::map<std::string, std::vector<std::string>> blocks{
        {"Change", {"Change history", "  V0.82  first Linux release"}},
        {"ToDo", {"ToDo list", "  - capture channels"}},
    };

    // The returned function works on this fixture's members, so a test can change blocks until it
    // constructs the dialog. A tag not in the map gets an empty entry from operator[], which
    // stands for a source without that block.
    CommentBlockReader Reader()
    {
        return [this](const std::string& tag, std::vector<std::string>& lines) {
            asked.push_back(tag);
            lines = blocks[tag];
        };
    }

    // The assertion returns from this helper alone; the calling test carries on after a failed
    // wait.
    static void ShowAndWait(TAboutDlg& dialog)
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // The outer size includes the window frame. Equal minimum and maximum sizes are what keep the
    // user from resizing the dialog.
    static void ExpectOuterSize(const TAboutDlg& dialog, int width, int height)
    {
        EXPECT_EQ(dialog.OuterWidth(), width);
        EXPECT_EQ(dialog.OuterHeight(), height);
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "the border is fixed";
    }
};

}  // namespace

TEST_F(AboutDialog, ShowsTheProductOnTheFirstOfThreePages)
{
    TAboutDlg dialog(Reader());
    // Constructing the dialog must not show it.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), "About Korbello");
    ASSERT_EQ(dialog.AboutNB()->count(), 3);
    EXPECT_EQ(dialog.AboutNB()->tabText(0), "Product");
    EXPECT_EQ(dialog.AboutNB()->tabText(1), "History");
    EXPECT_EQ(dialog.AboutNB()->tabText(2), "ToDo");
    EXPECT_EQ(dialog.AboutNB()->currentIndex(), 0);
    EXPECT_EQ(dialog.ProductName()->text(), "Korbello");
    EXPECT_EQ(dialog.Version()->text(), ProgramVersion);
    EXPECT_FALSE(dialog.Copyright()->text().isEmpty());
    EXPECT_EQ(dialog.Comment()->text(), "An audio mixer for Linux with ALSA");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(AboutDialog, IsCentredAtTheDesignSize)
{
    TAboutDlg dialog(Reader());
    EXPECT_EQ(dialog.ClientWidth(), 429);
    EXPECT_EQ(dialog.ClientHeight(), 350);
    // The assumed frame adds 4 + 4 to the width and 26 + 4 to the height: 429 + 8 = 437 and 350 +
    // 30 = 380.
    ExpectOuterSize(dialog, 437, 380);
    // Centring goes by the outer size: on a screen 1920 wide, (1920 - 437) / 2 gives 741.
    EXPECT_EQ(dialog.Left(), (ScreenWidth() - 437) / 2);
    EXPECT_EQ(dialog.Top(), (ScreenHeight() - 380) / 2);
    // The notebook fills the client area inside its margins: 429 - 5 - 5 = 419 wide and 350 - 9 -
    // 50 = 291 high.
    EXPECT_EQ(dialog.AboutNB()->geometry(), QRect(5, 9, 419, 291)) << "left 5, bottom 50, 419 x 291";
}

// The platform reports its frame only once the dialog is shown, and the
// frame it reports differs from the one the design assumed: the design size
// comes back in the real frame, as first shown.
TEST_F(AboutDialog, TextPagesWidenTheDialogAndTheProductPageRestoresIt)
{
    TAboutDlg dialog(Reader());
    ShowAndWait(dialog);
    // Taken after showing, since the real frame makes the outer size differ from 437 x 380 while
    // the client area stays the same.
    const int shownWidth = dialog.OuterWidth();
    const int shownHeight = dialog.OuterHeight();
    // With a frame equal to the assumed one, this test could not tell the two sizes apart.
    ASSERT_NE(dialog.FrameMargins(), QMargins(4, 26, 4, 4)) << "the platform reports a frame of its own";
    // The second round catches a size that creeps a little with each change between wide and
    // normal.
    for (int round = 0; round < 2; ++round) {
        // Going from one text page to the other must leave the wide size alone, not widen it
        // again.
        for (int page : {1, 2}) {
            dialog.AboutNB()->setCurrentIndex(page);
            ExpectOuterSize(dialog, 720, 600);
        }
        dialog.AboutNB()->setCurrentIndex(0);
        ExpectOuterSize(dialog, shownWidth, shownHeight);
        EXPECT_EQ(dialog.ClientWidth(), 429);
        EXPECT_EQ(dialog.ClientHeight(), 350);
    }
}

TEST_F(AboutDialog, NotebookAndButtonFollowTheSize)
{
    TAboutDlg dialog(Reader());
    ShowAndWait(dialog);
    // A text page is chosen so that the margins are measured at the wide size, not at the one the
    // design gives.
    dialog.AboutNB()->setCurrentIndex(1);
    const QRect client = dialog.rect();
    const QRect notebook = dialog.AboutNB()->geometry();
    EXPECT_EQ(notebook.left(), 5);
    EXPECT_EQ(notebook.top(), 9);
    // QRect's right and bottom are the last pixels inside, for both rectangles, so the differences
    // are the true gaps.
    EXPECT_EQ(client.right() - notebook.right(), 5);
    EXPECT_EQ(client.bottom() - notebook.bottom(), 50);
    const QRect button = dialog.OkButton()->geometry();
    // Whole-pixel centring may round either way, hence the tolerance of one pixel.
    EXPECT_LE(std::abs(button.center().x() - client.center().x()), 1);
    EXPECT_EQ(client.bottom() - button.bottom(), 8);
}

TEST_F(AboutDialog, WideDialogStaysOnTheScreen)
{
    TAboutDlg dialog(Reader());
    ShowAndWait(dialog);
    dialog.AboutNB()->setCurrentIndex(2);
    EXPECT_GE(dialog.Left(), 0);
    EXPECT_GE(dialog.Top(), 0);
    // On a screen narrower than the dialog the limit becomes the dialog's own width, which
    // together with Left() >= 0 requires Left() to be exactly 0. The height follows the same rule.
    EXPECT_LE(dialog.Left() + dialog.OuterWidth(), std::max(ScreenWidth(), dialog.OuterWidth()));
    EXPECT_LE(dialog.Top() + dialog.OuterHeight(), std::max(ScreenHeight(), dialog.OuterHeight()));
}

TEST_F(AboutDialog, MemosAreFilledOnceFromTheCommentBlocks)
{
    TAboutDlg dialog(Reader());
    // Both blocks are asked for during construction, before the dialog is ever shown.
    EXPECT_EQ(asked, (std::vector<std::string>{"Change", "ToDo"}));
    EXPECT_EQ(dialog.Memo1()->toPlainText(), "Change history\n  V0.82  first Linux release");
    EXPECT_EQ(dialog.Memo2()->toPlainText(), "ToDo list\n  - capture channels");
    dialog.AboutNB()->setCurrentIndex(1);
    dialog.AboutNB()->setCurrentIndex(2);
    // Visiting the pages must not ask the reader again.
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(AboutDialog, MissingBlocksLeaveTheirPagesEmpty)
{
    blocks.erase("ToDo");
    TAboutDlg withHistoryOnly(Reader());
    EXPECT_FALSE(withHistoryOnly.Memo1()->toPlainText().isEmpty());
    EXPECT_TRUE(withHistoryOnly.Memo2()->toPlainText().isEmpty());

    // A null reader is allowed and leaves both pages empty.
    TAboutDlg withoutReader(nullptr);
    EXPECT_TRUE(withoutReader.Memo1()->toPlainText().isEmpty());
    EXPECT_TRUE(withoutReader.Memo2()->toPlainText().isEmpty());
}

TEST_F(AboutDialog, ReadsTheBlocksOfASourceText)
{
    // The blocks sit inside a C++ comment, as they can in a compilable source; the lines around
    // them must not reach the memos.
    WriteBytes("/*\n(*\nChange history\n  V0.82\n*)\n(*\nToDo list\n  - more\n*)\n*/\n#include \"ui/Unit1.h\"\n",
               "Unit1.cpp");
    const std::string path = PathOf("Unit1.cpp");
    // Captures path by reference, so path has to outlive every call the dialog makes to it.
    TAboutDlg dialog([&](const std::string& tag, std::vector<std::string>& lines) {
        ReadCommentBlock(path, tag, lines);
    });
    EXPECT_EQ(dialog.Memo1()->toPlainText(), "Change history\n  V0.82");
    EXPECT_EQ(dialog.Memo2()->toPlainText(), "ToDo list\n  - more");
    EXPECT_TRUE(dialog.Memo1()->isReadOnly());
    EXPECT_EQ(dialog.Memo1()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

TEST_F(AboutDialog, OkButtonHidesTheDialog)
{
    TAboutDlg dialog(Reader());
    EXPECT_EQ(dialog.OkButton()->text(), "&Ok");
    EXPECT_EQ(dialog.OkButton()->toolTip(), "Click here to accept");
    EXPECT_TRUE(dialog.OkButton()->isDefault());
    EXPECT_FALSE(dialog.OkButton()->icon().isNull());

    ShowAndWait(dialog);
    // The dialog is closed twice, by the mouse and then by Return sent to the dialog itself, which
    // has to find its default button.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());

    ShowAndWait(dialog);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    ShowAndWait(dialog);
    EXPECT_TRUE(dialog.isVisible()) << "hidden, not destroyed: it can be shown again";
}

struct CloseKey {
    const char* name;
    Qt::Key key;
};

// GoogleTest finds this by argument-dependent lookup and prints the key's name in its messages
// instead of the raw bytes.
void PrintTo(const CloseKey& key, std::ostream* out)
{
    *out << key.name;
}

class AboutDialogKeys : public AboutDialog, public ::testing::WithParamInterface<CloseKey> {};

// Return and Enter press the default button, Escape closes: the dialog is
// hidden, ready to be shown again.
TEST_P(AboutDialogKeys, KeyClosesTheDialog)
{
    TAboutDlg dialog(Reader());
    for (const int page : {0, 1}) {
        // Each page starts from a dialog shown anew, as the key of the round before has hidden it.
        ShowAndWait(dialog);
        dialog.AboutNB()->setCurrentIndex(page);
        // The key goes to whatever has the focus, as from a real keyboard, so a page that
        // swallowed it would fail here. Without a focused widget it goes to the dialog.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, GetParam().key);
        EXPECT_FALSE(dialog.isVisible()) << "page " << page;
    }
}

// The last argument names each case after its key, so a failure ends in "/Escape" instead of "/2".
INSTANTIATE_TEST_SUITE_P(Keys, AboutDialogKeys,
                         ::testing::Values(CloseKey{"Return", Qt::Key_Return}, CloseKey{"Enter", Qt::Key_Enter},
                                           CloseKey{"Escape", Qt::Key_Escape}),
                         [](const auto& info) { return std::string(info.param.name); });

// A line longer than the page wraps at its edge, on the design size's page
// as on the wide one: nothing is cut, and nothing needs a sideways scroll.
TEST_F(AboutDialog, LongLinesWrapAtThePagesEdge)
{
    // The blanks between the runs of 40 and 60 letters give the text places to wrap; at 133
    // characters the whole line is too long for either width.
    const std::string longLine = "  V0.82  " + std::string(40, 'x') + " " + std::string(60, 'y') + " and more words to wrap";
    blocks["Change"] = {"Change history", longLine};
    TAboutDlg dialog(Reader());
    ShowAndWait(dialog);
    dialog.AboutNB()->setCurrentIndex(1);
    QPlainTextEdit* memo = dialog.Memo1();
    // First the width of the wide page, then the design's 429; the memo is made 20 narrower than
    // each.
    for (const int width : {dialog.width(), 429}) {
        memo->resize(width - 20, memo->height());
        // Lets the pending layout work finish before the scroll bar and the lines are measured.
        QCoreApplication::processEvents();
        EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0) << "at " << width;
        // Blocks count from 0, so 1 is the long line below the heading.
        const QTextBlock block = memo->document()->findBlockByNumber(1);
        ASSERT_TRUE(block.isValid());
        // More than one layout line proves that the text wrapped; the loop then proves that no
        // piece is wider than the visible area.
        EXPECT_GT(block.layout()->lineCount(), 1) << "at " << width;
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            EXPECT_LE(block.layout()->lineAt(i).naturalTextWidth(), memo->viewport()->width()) << "at " << width;
    }
}

TEST_F(AboutDialog, ShowsTheProgramsOwnPicture)
{
    TAboutDlg dialog(Reader());
    const QImage picture = dialog.ProgramIcon1()->pixmap().toImage();
    // The label is one pixel larger than the picture in each direction.
    EXPECT_EQ(picture.size(), QSize(95, 100));
    EXPECT_EQ(dialog.ProgramIcon1()->size(), QSize(96, 101));
    // Drawn, not blank: the corners are clear, the middle is not.
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(47, 50)), 255);
}
