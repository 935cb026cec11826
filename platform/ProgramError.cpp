#include "platform/ProgramError.h"

#include <dlfcn.h>

namespace {

// Load addresses change from run to run (position-independent code), the
// offset into the loaded file does not.
uintptr_t OffsetInLoadedFile(const void* code)
{
    Dl_info info{};
    if (dladdr(code, &info) == 0 || info.dli_fbase == nullptr)
        return reinterpret_cast<uintptr_t>(code);
    return reinterpret_cast<uintptr_t>(code) - reinterpret_cast<uintptr_t>(info.dli_fbase);
}

}  // namespace

// Not inline (defined here), so the return address is the throwing caller's.
ProgramError::ProgramError(const std::string& message)
    : std::runtime_error(message), address_(OffsetInLoadedFile(__builtin_return_address(0)))
{
}

uintptr_t ExceptionAddress(const std::exception& error)
{
    if (const auto* located = dynamic_cast<const ProgramError*>(&error))
        return located->Address();
    return 0;
}
