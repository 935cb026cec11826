#pragma once
// An action that any number of requests in a row run once: the first
// request starts the interval, and when it is over the action runs for
// every request made until then. A storm of events (a window dragged about)
// so runs the action at most once an interval, and never later than one
// interval after the last request.

#include <QObject>
#include <QTimer>

#include <functional>

class CoalescedCall : public QObject {
    Q_OBJECT
public:
    CoalescedCall(int interval, std::function<void()> action, QObject* parent);

    void Request();
    bool Pending() const;
    // Runs the action now if a request waits for it.
    void RunPending();

private:
    QTimer timer_;
    std::function<void()> action_;
};
