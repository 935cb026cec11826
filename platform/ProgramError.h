#pragma once
// An error that remembers where in the program it was raised, so that the
// exception line of the debug log can name a code address.

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

class ProgramError : public std::runtime_error {
public:
    // Records the address of the code that constructs the error.
    explicit ProgramError(const std::string& message);

    // The throwing code's address as an offset into the executable (or the
    // shared library) that holds it, so that it reads the same on every run
    // and `addr2line -e <file> <address>` names the source line.
    uintptr_t Address() const { return address_; }

private:
    uintptr_t address_;
};

// The address a ProgramError recorded; 0 for every other exception.
uintptr_t ExceptionAddress(const std::exception& error);
