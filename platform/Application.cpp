#include "platform/Application.h"

#include "platform/Form.h"
#include "platform/ProgramError.h"
#include "platform/WindowSystem.h"

#include <QSocketNotifier>
#include <QThread>
#include <QtGlobal>

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::array TerminationSignals{SIGTERM, SIGINT, SIGHUP};

// The self-pipe: a signal handler may only do async-signal-safe work, so it
// writes the signal number here and the event loop does the rest.
int SignalPipe[2] = {-1, -1};
struct sigaction PreviousActions[TerminationSignals.size()];

void OnTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a pending close; losing this byte is fine.
    [[maybe_unused]] const ssize_t written = write(SignalPipe[1], &byte, 1);
    errno = savedErrno;
}

// What an exception that is not a std::exception can still tell: its type.
std::string UnknownExceptionText()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return "Unknown exception";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                     &std::free);
    return std::string("Exception of type ") + (status == 0 && name ? name.get() : type->name());
}

QtMessageHandler previousMessageHandler = nullptr;

// The command line as the program was given it: QApplication takes its own
// options out of argv while it is constructed, so the copy is made in its
// constructor's argument list, the only code that runs before.
std::vector<std::string> CopiedArguments;

}  // namespace

int& TApplication::CopyArguments(int& argc, char** argv)
{
    CopiedArguments.assign(argv + std::min(argc, 1), argv + argc);
    return argc;
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(CopyArguments(argc, argv), argv), arguments_(std::move(CopiedArguments))
{
    InstallSignalHandlers();
    previousMessageHandler = qInstallMessageHandler(&TApplication::OnMessage);
}

void TApplication::SetOnDisplayLost(std::function<void()> handler)
{
    onDisplayLost_ = std::move(handler);
}

// Qt's X11 plugin warns that the connection broke, then calls exit(): the
// warning is the last moment at which the program and its libraries are
// all still there, before exit destroys what they keep.
void TApplication::OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
    TApplication* application = Instance();
    if (type != QtWarningMsg || !application || !application->onDisplayLost_ ||
        QThread::currentThread() != application->thread() || !DisplayConnectionLost())
        return;
    const std::function<void()> handler = std::move(application->onDisplayLost_);
    application->onDisplayLost_ = nullptr;
    try {
        handler();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Exception while saving after the display was lost: %s\n", error.what());
    } catch (...) {
        std::fputs("Unknown exception while saving after the display was lost\n", stderr);
    }
}

TApplication::~TApplication()
{
    qInstallMessageHandler(previousMessageHandler);
    if (SignalPipe[0] < 0)
        return;
    for (std::size_t i = 0; i < TerminationSignals.size(); ++i)
        sigaction(TerminationSignals[i], &PreviousActions[i], nullptr);
    delete signalNotifier_;
    signalNotifier_ = nullptr;
    close(SignalPipe[0]);
    close(SignalPipe[1]);
    SignalPipe[0] = SignalPipe[1] = -1;
}

TApplication* TApplication::Instance()
{
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}

void TApplication::SetOnException(ExceptionHandler handler)
{
    onException_ = std::move(handler);
}

void TApplication::SetMainForm(TForm* form)
{
    mainForm_ = form;
}

TForm* TApplication::MainForm() const
{
    return mainForm_.data();
}

std::vector<std::string> TApplication::Arguments() const
{
    return arguments_;
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        RaiseException(receiver, error);
    } catch (...) {
        RaiseException(receiver, std::runtime_error(UnknownExceptionText()), 0);
    }
    return false;
}

void TApplication::RaiseException(QObject* sender, const std::exception& error, uintptr_t address)
{
    if (!onException_) {
        qWarning("Unhandled exception: %s", error.what());
        return;
    }
    // The handler runs inside notify(); an exception of its own must not
    // leave it, or the program would end.
    try {
        onException_(sender, error, address);
    } catch (const std::exception& inner) {
        qWarning("Exception in the exception handler: %s", inner.what());
    } catch (...) {
        qWarning("Unknown exception in the exception handler");
    }
}

void TApplication::RaiseException(QObject* sender, const std::exception& error)
{
    RaiseException(sender, error, ExceptionAddress(error));
}

void TApplication::InstallSignalHandlers()
{
    if (SignalPipe[0] >= 0 || pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("Termination signals are not handled: no signal pipe");
        return;
    }
    signalNotifier_ = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
    connect(signalNotifier_, &QSocketNotifier::activated, this, &TApplication::OnSignal);

    struct sigaction action{};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < TerminationSignals.size(); ++i)
        sigaction(TerminationSignals[i], &action, &PreviousActions[i]);
}

// Back in the event loop. A question box open at this moment would hold the
// program until someone answers it, so it is closed as if dismissed (No);
// then the main form closes as "Close" would, so that its destruction saves
// the state and the log. The close is posted: it must not happen inside the
// handler that asked the question, which goes on once its box is gone.
void TApplication::OnSignal()
{
    unsigned char drained[64];
    while (read(SignalPipe[0], drained, sizeof drained) > 0) {
    }
    terminationRequested_ = true;
    while (QWidget* modal = activeModalWidget()) {
        if (!modal->close())
            break;
    }
    if (TForm* form = MainForm())
        form->PostClose();
    else
        quit();
}
