#pragma once
// The application object: routes exceptions that escape any event handler to
// one handler (the program goes on), and closes the main form the ordinary
// way on SIGTERM, SIGINT and SIGHUP.

#include <QApplication>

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

    // The command line after the program name, split at blanks with double
    // quotes grouping.
    std::vector<std::string> Arguments() const;

    bool notify(QObject* receiver, QEvent* event) override;

    // Delivers an exception to the handler as if it had escaped an event handler.
    void RaiseException(QObject* sender, const std::exception& error, uintptr_t address);

private:
    ExceptionHandler onException_;
    TForm* mainForm_ = nullptr;
    QSocketNotifier* signalNotifier_ = nullptr;

    void InstallSignalHandlers();
    void OnSignal();
};
