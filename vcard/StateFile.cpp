/*
 * Keeps the values of all controls in one file: a fixed header, then every slot's int64_t values
 * back to back. Open must succeed first, since it sets the descriptor and the offsets_ table by
 * which the other methods find a slot. It keeps a file whose size and header match the given table
 * and otherwise rewrites it with the defaults. Read and Write move one whole slot, ReadAll the
 * whole value area. Failures come back as negative errno codes.
 */
#include "vcard/StateFile.h"

#include "settings/LinkRule.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcard {
namespace {

constexpr char Magic[8] = {'K', 'O', 'R', 'B', 'V', 'C', '0', '2'};

// Written as raw memory, so a change of field or order here alters the file format and moves the
// values behind it.
struct Header {
    char magic[8];
    uint32_t signature;
    uint32_t slotCount;
};

// Takes an index counted in values, not bytes: the header fills 16 bytes, so value 3 starts at 16
// + 3 * 8 = 40.
constexpr off_t ByteOffset(std::size_t value)
{
    return static_cast<off_t>(sizeof(Header) + value * sizeof(int64_t));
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

// A short transfer means someone truncated the file behind our back.
int Transferred(ssize_t done, std::size_t expected)
{
    if (done < 0)
        return -errno;
    return static_cast<std::size_t>(done) == expected ? 0 : -EIO;
}

}  // namespace

StateFile::~StateFile()
{
    if (fd_ >= 0)
        close(fd_);
}

int StateFile::Open(const std::string& path, uint32_t signature, std::span<const Values> defaults)
{
    // Must come before open, which follows links and, with O_CREAT, creates a missing file.
    if (const std::string refused = LinkChainRefusal(path); !refused.empty()) {
        SNDERR("korbello: state file %s", refused.c_str());
        return -EPERM;
    }
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return -errno;
    // Running totals with one entry more than there are slots: sizes 2, 0 and 1 give 0, 2, 2, 3.
    // The last entry is the count of all values.
    offsets_.assign(1, 0);
    for (const Values& slot : defaults)
        offsets_.push_back(offsets_.back() + slot.size());
    // Held until the return expression is done, so the check and the rewrite happen under one
    // lock.
    FileLock lock(fd_);
    return HasValidHeader(signature) ? 0 : WriteDefaults(signature, defaults);
}

bool StateFile::HasValidHeader(uint32_t signature) const
{
    struct stat st {};
    // A file just created has size 0 and fails here, which is how it gets its defaults.
    if (fstat(fd_, &st) < 0 || st.st_size != ByteOffset(offsets_.back()))
        return false;
    Header header{};
    if (pread(fd_, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
        return false;
    return std::memcmp(header.magic, Magic, sizeof Magic) == 0 && header.signature == signature &&
           header.slotCount == offsets_.size() - 1;
}

int StateFile::WriteDefaults(uint32_t signature, std::span<const Values> defaults)
{
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.signature = signature;
    header.slotCount = static_cast<uint32_t>(defaults.size());
    std::vector<unsigned char> image(static_cast<std::size_t>(ByteOffset(offsets_.back())));
    std::memcpy(image.data(), &header, sizeof header);
    for (std::size_t slot = 0; slot < defaults.size(); ++slot) {
        if (!defaults[slot].empty())  // a control of no values (count 0) has no storage
            std::memcpy(image.data() + ByteOffset(offsets_[slot]), defaults[slot].data(),
                        defaults[slot].size() * sizeof(int64_t));
    }
    // Drops a longer old file's tail, which would otherwise fail the size check at the next Open.
    if (ftruncate(fd_, 0) < 0)
        return -errno;
    return Transferred(pwrite(fd_, image.data(), image.size(), 0), image.size());
}

int StateFile::Read(unsigned slot, std::span<int64_t> values) const
{
    return TransferSlot(pread, slot, values);
}

int StateFile::Write(unsigned slot, std::span<const int64_t> values)
{
    return TransferSlot(pwrite, slot, values);
}

// One slot's values in one pread or pwrite; the span must fit the slot.
template <typename Transfer, typename Value>
int StateFile::TransferSlot(Transfer transfer, unsigned slot, std::span<Value> values) const
{
    // The last offset only marks the end: with four offsets, slot 2 passes and slot 3 is refused.
    if (slot + 1 >= offsets_.size() || values.size() != SlotLength(slot))
        return -EINVAL;
    if (values.empty())
        return 0;
    return Transferred(transfer(fd_, values.data(), values.size_bytes(), ByteOffset(offsets_[slot])),
                       values.size_bytes());
}

int StateFile::ReadAll(std::vector<int64_t>& all) const
{
    // Reuses the caller's memory once it is large enough.
    all.resize(offsets_.back());
    const std::size_t bytes = all.size() * sizeof(int64_t);
    if (bytes > 0) {
        if (int err = Transferred(pread(fd_, all.data(), bytes, ByteOffset(0)), bytes); err < 0)
            return err;
    }
    return 0;
}

}  // namespace vcard
