/*
 * Answers questions about the machine and the running process. The functions keep no state between
 * calls, and the screen queries share one lookup of the primary screen, giving zero sizes when
 * there is none.
 */
#include "platform/System.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <filesystem>
#include <system_error>
#include <thread>

namespace {

const QScreen* PrimaryScreen()
{
    // The cast gives null both without an application object and with a console-only one; Qt is
    // asked for a screen only under a GUI application.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

QRect PrimaryScreenGeometry()
{
    const QScreen* screen = PrimaryScreen();
    return screen ? screen->geometry() : QRect();
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

int ScreenWidth()
{
    return PrimaryScreenGeometry().width();
}

int ScreenHeight()
{
    return PrimaryScreenGeometry().height();
}

QRect AvailableArea()
{
    const QScreen* screen = PrimaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

int ProcessorCount()
{
    // The standard allows 0 here when the count cannot be determined, and it is passed on
    // unchanged.
    return static_cast<int>(std::thread::hardware_concurrency());
}

std::string NowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return (locale.toString(now.date(), QLocale::ShortFormat) + u' ' + locale.toString(now.time(), QLocale::LongFormat))
        .toStdString();
}

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    // For a "b c"d "" the result is a, then b cd, then an empty argument: quotes only toggle the
    // grouping and do not end an argument. An unclosed quote takes the rest of the line, blanks
    // included.
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;  // "" is an argument of its own, if empty
        } else if (IsBlank(c) && !quoted) {
            // False within a run of blanks, so repeated or leading blanks add no empty arguments.
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

std::string ExecutableDir()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return QCoreApplication::instance() ? QCoreApplication::applicationDirPath().toStdString() : std::string(".");
    return executable.parent_path().string();
}
