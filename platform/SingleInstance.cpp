#include "platform/SingleInstance.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// The name in the abstract namespace (a leading zero byte): per user, and
// the key hashed, so that any path fits the address.
std::string AbstractAddress(const std::string& key)
{
    uint64_t hash = 14695981039346656037ull;  // FNV-1a: the same in every build
    for (const unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof name, "korbello/%u/%016llx", static_cast<unsigned>(getuid()),
                  static_cast<unsigned long long>(hash));
    return std::string(1, '\0') + name;
}

sockaddr_un AddressOf(const std::string& address, socklen_t& length)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, address.data(), address.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size());
    return addr;
}

}  // namespace

SingleInstance::SingleInstance(const std::string& key, QObject* parent)
    : QObject(parent), address_(AbstractAddress(key))
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    socklen_t length = 0;
    const sockaddr_un addr = AddressOf(address_, length);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return;
    }
    listener_ = fd;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SingleInstance::Accept);
}

SingleInstance::~SingleInstance()
{
    if (listener_ >= 0)
        close(listener_);
}

bool SingleInstance::AskOwnerToRaise() const
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    socklen_t length = 0;
    const sockaddr_un addr = AddressOf(address_, length);
    // The connection is the request: the owner may accept it and close its
    // end before anything could be sent on it (seen on a loaded machine).
    const bool asked = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0;
    close(fd);
    return asked;
}

// Each connection is one request; what it says is not needed.
void SingleInstance::Accept()
{
    for (;;) {
        const int peer = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            break;
        close(peer);
        if (onRaise_)
            onRaise_();
    }
}

std::string MixerInstanceKey(const std::string& settingsFile, const std::string& device)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(settingsFile, error);
    // The file may not exist yet: its directory is resolved.
    const std::filesystem::path directory = std::filesystem::weakly_canonical(path.parent_path(), error);
    if (!error)
        path = directory / path.filename();
    return path.string() + '\n' + device;
}
