#pragma once
// The device's fair coin: a small generator (SplitMix64) whose whole state is one
// 64-bit word, so that the state at a game's start is all a kept game needs to
// replay every draw of it.

#include "device/Edges.h"

#include <cstdint>

namespace quibbler {

class Coin : public RandomBit {
public:
    explicit Coin(std::uint64_t state = 0) : state_(state) {}

    int next() override { return static_cast<int>(draw() >> 63); }

    std::uint64_t state() const { return state_; }
    void setState(std::uint64_t state) { state_ = state; }

private:
    std::uint64_t draw()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

}  // namespace quibbler
