#pragma once
// One running program per key: the first start of a key owns it, a later
// start of the same key tells the owner to come forward and ends. The key
// lives in an abstract local socket, which goes with the process that holds
// it, so that a crash leaves nothing behind to clean up.

#include <QObject>

#include <functional>
#include <string>

class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Claims the key for this process; Owned() says whether it got it.
    explicit SingleInstance(const std::string& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    bool Owned() const { return listener_ >= 0; }
    // Not the owner: asks the owner to come forward. False when it could not
    // be reached.
    bool AskOwnerToRaise() const;
    // The owner: what runs when a later start asks it to come forward.
    void SetOnRaise(std::function<void()> onRaise) { onRaise_ = std::move(onRaise); }

private:
    std::string address_;
    int listener_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> onRaise_;

    void Accept();
};

// What makes two starts of the mixer the same: the settings file they
// would share (by its absolute path, links resolved) and the control device
// KORBELLO_CTL names (empty for none).
std::string MixerInstanceKey(const std::string& settingsFile, const std::string& device);
