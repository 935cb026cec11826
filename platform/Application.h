#pragma once
// The application object: routes exceptions that escape any event handler to
// one handler (the program goes on), closes the main form the ordinary way
// on SIGTERM, SIGINT and SIGHUP, and lets the program save its work when the
// display goes away.

#include <QApplication>
#include <QPointer>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

class TForm;
class QSocketNotifier;

class TApplication : public QApplication {
    Q_OBJECT
public:
    // sender: the object whose handler threw; address: where it was thrown
    // (0 where the platform does not report one).
    using ExceptionHandler = std::function<void(QObject* sender, const std::exception& error, uintptr_t address)>;

    TApplication(int& argc, char** argv);
    ~TApplication() override;

    static TApplication* Instance();

    void SetOnException(ExceptionHandler handler);
    void SetMainForm(TForm* form);
    TForm* MainForm() const;

    // The command line after the program name. The shell has already split
    // it at blanks and removed the grouping quotes, so the arguments come as
    // given; SplitCommandLine (platform/System.h) splits a whole line of text.
    // Qt's own options (-style, -reverse, ...) stay in their place, so that
    // only what really stands first counts as the first argument.
    std::vector<std::string> Arguments() const;

    // A termination signal has arrived: the program is ending.
    bool TerminationRequested() const { return terminationRequested_; }

    // Run once when the connection to the X server is lost. Qt's X11
    // plugin ends the process then, with exit() from inside the event loop
    // ("The X11 connection broke"); the handler runs just before, with every
    // window still there but no display behind them, so it must neither ask
    // nor wait for anything.
    void SetOnDisplayLost(std::function<void()> handler);

    bool notify(QObject* receiver, QEvent* event) override;

    // Delivers an exception to the handler as if it had escaped an event handler.
    void RaiseException(QObject* sender, const std::exception& error, uintptr_t address);
    // The same with the address the error recorded (see platform/ProgramError.h).
    void RaiseException(QObject* sender, const std::exception& error);

private:
    ExceptionHandler onException_;
    std::function<void()> onDisplayLost_;
    QPointer<TForm> mainForm_;
    QSocketNotifier* signalNotifier_ = nullptr;
    bool terminationRequested_ = false;
    std::vector<std::string> arguments_;

    static int& CopyArguments(int& argc, char** argv);

    void InstallSignalHandlers();
    void OnSignal();
    static void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
};
