#pragma once
// The values of the virtual card, shared by every process that opens it: a
// small binary file of one slot per control, as many 64-bit values as the
// control has. Reads and writes go through pread/pwrite on the open file,
// so every process sees each write at once and inotify reports it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vcard {

using Values = std::vector<int64_t>;

class StateFile {
public:
    StateFile() = default;
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;
    ~StateFile();

    // Opens or creates the file with one slot per entry of `defaults`, each
    // as long as its entry. A missing, short or foreign file (another
    // signature) is written afresh with the defaults. 0 or -errno.
    int Open(const std::string& path, uint32_t signature, std::span<const Values> defaults);

    // Reads or writes a whole slot; `values` has the slot's length.
    int Read(unsigned slot, std::span<int64_t> values) const;
    int Write(unsigned slot, std::span<const int64_t> values);

    // Every slot's values at once, in one read, one slot after the other:
    // slot k's are [SlotStart(k), SlotStart(k + 1)). `all` keeps its memory
    // from one read to the next.
    int ReadAll(std::vector<int64_t>& all) const;
    std::size_t SlotStart(unsigned slot) const { return offsets_[slot]; }
    unsigned SlotCount() const { return static_cast<unsigned>(offsets_.size() - 1); }

private:
    int fd_ = -1;
    std::vector<std::size_t> offsets_;  // value offset of each slot, plus the end

    std::size_t SlotLength(unsigned slot) const { return offsets_[slot + 1] - offsets_[slot]; }
    bool HasValidHeader(uint32_t signature) const;
    template <typename Transfer, typename Value>
    int TransferSlot(Transfer transfer, unsigned slot, std::span<Value> values) const;
    int WriteDefaults(uint32_t signature, std::span<const Values> defaults);
};

}  // namespace vcard
