#pragma once

#include <cstdint>

// What the driver told at set-up and of the card in use; a negative
// version or count is the driver's error code.
struct DriverFacts {
    int32_t driverVersion = 0;  // major * 100 + minor
    int32_t cardCount = 0;
    int32_t cardNumber = 0;
    int32_t controlCount = 0;  // 0 is an error too
};
