#pragma once
// The device's clock and coin on a real desktop.

#include "device/Edges.h"

#include <cstdint>
#include <random>

namespace quibbler {

class SystemClock final : public Clock {
public:
    LocalTime now() const override;
};

class SeededRandom final : public RandomBit {
public:
    // Seeds once from the clock, so that every run plays differently.
    void seedFromClock();
    int next() override { return static_cast<int>(engine_() >> 31); }

private:
    std::mt19937 engine_{0};
};

} // namespace quibbler
