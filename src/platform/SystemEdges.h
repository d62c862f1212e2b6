#pragma once
// The device's clock and coin on a real desktop.

#include "device/Coin.h"
#include "device/Edges.h"

#include <cstdint>

namespace quibbler {

class SystemClock final : public Clock {
public:
    LocalTime now() const override;
};

class SeededRandom final : public Coin {
public:
    // Seeds once from the clock, so that every run plays differently.
    void seedFromClock();
};

} // namespace quibbler
