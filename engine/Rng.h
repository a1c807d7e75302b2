// The game's random generator: xoshiro256**, seeded once through splitmix64.
// Small, fast and with a long period; the game only needs uniform values in
// [0, 1), and the simulator needs the same sequence again for the same seed.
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
    explicit Rng(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed)
    {
        std::uint64_t x = seed;
        for (auto& word : s_) {
            word = SplitMix64(x);
        }
    }

    std::uint64_t NextU64()
    {
        const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }

    // The top 53 bits as a double: every value k / 2^53, k < 2^53.
    double Next() override { return static_cast<double>(NextU64() >> 11) * 0x1p-53; }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t s_[4]{};
};

} // namespace modProg
