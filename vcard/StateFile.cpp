#include "vcard/StateFile.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcard {
namespace {

constexpr char Magic[8] = {'K', 'O', 'R', 'B', 'V', 'C', '0', '1'};

struct Header {
    char magic[8];
    uint32_t signature;
    uint32_t slotCount;
};

constexpr off_t SlotOffset(unsigned slot)
{
    return static_cast<off_t>(sizeof(Header) + slot * sizeof(Slot));
}

// Holds an exclusive lock for the life of a scope, so that two processes
// opening a new card at once do not both write the defaults.
class FileLock {
public:
    explicit FileLock(int fd) : fd_(fd) { flock(fd_, LOCK_EX); }
    ~FileLock() { flock(fd_, LOCK_UN); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

}  // namespace

StateFile::~StateFile()
{
    if (fd_ >= 0)
        close(fd_);
}

int StateFile::Open(const std::string& path, uint32_t signature, std::span<const Slot> defaults)
{
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return -errno;
    slotCount_ = static_cast<unsigned>(defaults.size());
    FileLock lock(fd_);
    return HasValidHeader(signature) ? 0 : WriteDefaults(signature, defaults);
}

bool StateFile::HasValidHeader(uint32_t signature) const
{
    struct stat st {};
    if (fstat(fd_, &st) < 0 || st.st_size != SlotOffset(slotCount_))
        return false;
    Header header{};
    if (pread(fd_, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
        return false;
    return std::memcmp(header.magic, Magic, sizeof Magic) == 0 && header.signature == signature &&
           header.slotCount == slotCount_;
}

int StateFile::WriteDefaults(uint32_t signature, std::span<const Slot> defaults)
{
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.signature = signature;
    header.slotCount = slotCount_;
    std::vector<unsigned char> image(static_cast<std::size_t>(SlotOffset(slotCount_)));
    std::memcpy(image.data(), &header, sizeof header);
    std::memcpy(image.data() + sizeof header, defaults.data(), defaults.size_bytes());
    if (ftruncate(fd_, 0) < 0)
        return -errno;
    const ssize_t written = pwrite(fd_, image.data(), image.size(), 0);
    if (written < 0)
        return -errno;
    return written == static_cast<ssize_t>(image.size()) ? 0 : -EIO;
}

int StateFile::Read(unsigned slot, Slot& values) const
{
    if (slot >= slotCount_)
        return -EINVAL;
    const ssize_t got = pread(fd_, values.data(), sizeof values, SlotOffset(slot));
    if (got < 0)
        return -errno;
    // Someone truncated the file behind our back.
    return got == static_cast<ssize_t>(sizeof values) ? 0 : -EIO;
}

int StateFile::Write(unsigned slot, const Slot& values)
{
    if (slot >= slotCount_)
        return -EINVAL;
    const ssize_t put = pwrite(fd_, values.data(), sizeof values, SlotOffset(slot));
    if (put < 0)
        return -errno;
    return put == static_cast<ssize_t>(sizeof values) ? 0 : -EIO;
}

}  // namespace vcard
