#pragma once

// Number of heap allocations the program has made so far. Linking
// AllocationCounter.cpp replaces the global operator new to count them.
long long AllocationCount();
