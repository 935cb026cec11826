#include "platform/System.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(SplitCommandLine, SplitsAtBlanksWithDoubleQuotesGrouping)
{
    struct Case {
        const char* line;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"-hide", {"-hide"}},
        {"  -hide   extra ", {"-hide", "extra"}},
        {"a\tb", {"a", "b"}},
        {"\"two words\" third", {"two words", "third"}},
        {"pre\"fix and\"post x", {"prefix andpost", "x"}},
        {"\"\" b", {"", "b"}},
        {"\"unclosed quote runs on", {"unclosed quote runs on"}},
        {"/HIDE \"-hide\"", {"/HIDE", "-hide"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.expected) << "line: [" << c.line << "]";
}

// The system's short date, a blank, the long time: the text must be one of
// the renderings of a moment between the two readings around the call.
TEST(NowText, IsTheSystemsShortDateAndLongTime)
{
    const QLocale locale = QLocale::system();
    auto render = [&](const QDateTime& moment) {
        return (locale.toString(moment.date(), QLocale::ShortFormat) + u' '
                + locale.toString(moment.time(), QLocale::LongFormat))
            .toStdString();
    };
    const QDateTime before = QDateTime::currentDateTime();
    const std::string text = NowText();
    const QDateTime after = QDateTime::currentDateTime();

    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(text == render(before) || text == render(after)) << text;
}

// Under LC_ALL=de_DE.UTF-8 (a test of its own in CMakeLists.txt) the text
// has the German shape: "22.12.26 05:22:10" and the time zone.
TEST(NowText, HasTheGermanShapeUnderAGermanLocale)
{
    if (!QLocale::system().name().startsWith(u"de"))
        GTEST_SKIP() << "runs under LC_ALL=de_DE.UTF-8";
    const QRegularExpression shape(QStringLiteral(R"(^\d{2}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2}\b.*$)"));
    EXPECT_TRUE(shape.match(QString::fromStdString(NowText())).hasMatch()) << NowText();
}

TEST(SystemServices, ExecutableDirIsTheRunningProgramsDirectory)
{
    EXPECT_EQ(ExecutableDir(), QCoreApplication::applicationDirPath().toStdString());
    EXPECT_NE(ExecutableDir().back(), '/');
}

TEST(SystemServices, ScreenAndProcessorsAreKnown)
{
    EXPECT_GT(ScreenWidth(), 0);
    EXPECT_GT(ScreenHeight(), 0);
    EXPECT_GT(ProcessorCount(), 0);
}
