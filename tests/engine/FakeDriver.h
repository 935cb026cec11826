#pragma once

#include "FakeBackend.h"

#include <memory>

// Installs a FakeBackend (a fresh one by default) for the lifetime of the
// object and puts the previous backend back afterwards.
class FakeDriver {
public:
    explicit FakeDriver(std::unique_ptr<uniaud::FakeBackend> fake = std::make_unique<uniaud::FakeBackend>())
        : previous_(uniaud::InstallBackend(std::move(fake))) {}
    ~FakeDriver() { uniaud::InstallBackend(std::move(previous_)); }
    FakeDriver(const FakeDriver&) = delete;
    FakeDriver& operator=(const FakeDriver&) = delete;

    uniaud::FakeBackend& operator*() const { return static_cast<uniaud::FakeBackend&>(*uniaud::CurrentBackend()); }
    uniaud::FakeBackend* operator->() const { return &**this; }

private:
    std::unique_ptr<uniaud::Backend> previous_;
};
