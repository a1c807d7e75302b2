// The game's random generator: splitmix64. One 64-bit word of state, a
// handful of operations per value, and good statistical quality; the game
// only needs uniform values in [0, 1), and the simulator needs the same
// sequence again for the same seed.
#pragma once

#include "Ports.h"

#include <cstdint>

namespace modProg {

// splitmix64: spreads a seed over the generator's state.
inline std::uint64_t SplitMix64(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

class Rng final : public Random {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    void Seed(std::uint64_t seed) { state_ = seed; }

    std::uint64_t NextU64() { return SplitMix64(state_); }

    // The top 53 bits as a double: every value k / 2^53, k < 2^53. (Converted
    // through a signed integer, which the processor does in one step.)
    double Next() override { return static_cast<double>(static_cast<std::int64_t>(NextU64() >> 11)) * 0x1p-53; }

private:
    std::uint64_t state_;
};

} // namespace modProg
