#pragma once
// The values of the virtual card, shared by every process that opens it: a
// small binary file of one slot (two 32-bit values) per control. Reads and
// writes go through pread/pwrite on the open file, so every process sees
// each write at once and inotify reports it.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vcard {

using Slot = std::array<int32_t, 2>;

class StateFile {
public:
    StateFile() = default;
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;
    ~StateFile();

    // Opens or creates the file. A missing, short or foreign file (another
    // signature) is written afresh with the defaults. 0 or -errno.
    int Open(const std::string& path, uint32_t signature, std::span<const Slot> defaults);

    int Read(unsigned slot, Slot& values) const;
    int Write(unsigned slot, const Slot& values);

private:
    int fd_ = -1;
    unsigned slotCount_ = 0;

    bool HasValidHeader(uint32_t signature) const;
    int WriteDefaults(uint32_t signature, std::span<const Slot> defaults);
};

}  // namespace vcard
