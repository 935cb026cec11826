/*
 * Checks AskYesNo in two ways: with a responder installed, which gets the request and answers in
 * place of a box, and with the real QMessageBox. The real box blocks its caller, so each of those
 * tests first sets a timer that finds the box and presses, types or closes from inside the box's
 * own event loop. The responder is shared by the whole program, and the tests of the real box need
 * it to be unset.
 */
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

TEST(MessageBoxResponder, RecordsTheRequestAndReturnsItsAnswer)
{
    std::vector<MessageRequest> asked;
    MessageAnswer next = MessageAnswer::No;
    // The lambda holds `asked` and `next` by reference, so changing `next` between two questions
    // changes the second answer.
    SetMessageResponder([&](const MessageRequest& request) {
        asked.push_back(request);
        return next;
    });

    EXPECT_EQ(AskYesNo("Warning", "Disk full. Ignore & continue?", MessageIcon::Warning), MessageAnswer::No);
    next = MessageAnswer::Yes;
    EXPECT_EQ(AskYesNo("Message", "Card gone. Close the program?", MessageIcon::Question), MessageAnswer::Yes);
    // An empty responder brings the real box back; left installed, the lambda would outlive the
    // locals it refers to.
    SetMessageResponder({});

    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "Warning");
    EXPECT_EQ(asked[0].text, "Disk full. Ignore & continue?");
    EXPECT_EQ(asked[0].icon, MessageIcon::Warning);
    EXPECT_EQ(asked[1].title, "Message");
    EXPECT_EQ(asked[1].text, "Card gone. Close the program?");
    EXPECT_EQ(asked[1].icon, MessageIcon::Question);
}

namespace {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// Finds the box without a pointer from AskYesNo, which gives none out; null if no message box is
// visible.
QMessageBox* OpenBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

}  // namespace

// The real box, answered from inside its own event loop.
TEST(MessageBoxReal, AsksYesOrNoWithTitleTextAndIcon)
{
    struct Case {
        const char* title;
        MessageIcon icon;
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButton press;
        MessageAnswer expected;
    };
    for (const Case& c : {Case{"Warning", MessageIcon::Warning, QMessageBox::Warning, QMessageBox::No, MessageAnswer::No},
                          Case{"Message", MessageIcon::Question, QMessageBox::Question, QMessageBox::Yes, MessageAnswer::Yes}}) {
        std::optional<SeenBox> seen;
        // Set before the question, since AskYesNo returns only after the box is closed. The zero
        // timer fires once the event loop runs.
        QTimer::singleShot(0, [&] {
            QMessageBox* box = OpenBox();
            // A failed ASSERT leaves only this lambda, not the test.
            ASSERT_NE(box, nullptr);
            seen = SeenBox{box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
            box->button(c.press)->click();
        });
        EXPECT_EQ(AskYesNo(c.title, "<b>not markup</b>", c.icon), c.expected);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->title, c.title);
        // The tags must come through as given, neither stripped nor escaped.
        EXPECT_EQ(seen->text, "<b>not markup</b>");
        EXPECT_EQ(seen->icon, c.qtIcon);
        EXPECT_EQ(seen->buttons, QMessageBox::Yes | QMessageBox::No);
    }
}

// Escape and the frame's close are no choice of Yes or No.
TEST(MessageBoxReal, ClosingWithoutAChoiceIsDismissed)
{
    for (bool byEscape : {true, false}) {
        QTimer::singleShot(0, [byEscape] {
            QMessageBox* box = OpenBox();
            ASSERT_NE(box, nullptr);
            if (byEscape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        EXPECT_EQ(AskYesNo("Warning", "RestoreState: Inconsistent restore data. Ignore & continue?", MessageIcon::Warning),
                  MessageAnswer::Dismissed)
            << (byEscape ? "Escape" : "frame");
    }
}

// Return gives the default answer, the one that keeps the program going.
TEST(MessageBoxReal, ReturnGivesTheDefaultAnswer)
{
    // Both defaults are tried, as a box with a fixed default button would pass with one of them.
    for (MessageAnswer defaultAnswer : {MessageAnswer::No, MessageAnswer::Yes}) {
        QTimer::singleShot(0, [] {
            QMessageBox* box = OpenBox();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(AskYesNo("Message", "RC03: uniaud_mixer_get_value: error $FFFFFFED. Close the program?",
                           MessageIcon::Question, defaultAnswer),
                  defaultAnswer);
    }
}
