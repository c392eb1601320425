#pragma once
// A small fixed-seed generator (PCG32) so every run draws exactly the same pictures and sounds on
// every platform; the standard distributions are not portable enough for that.

#include <cstdint>

namespace assetgen {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {
        Next();
    }

    uint32_t Next() {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const uint32_t shifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = uint32_t(old >> 59u);
        return (shifted >> rot) | (shifted << ((32 - rot) & 31));
    }

    // Uniform in [0, 1).
    float Unit() { return float(Next() >> 8) / 16777216.0f; }
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    // Uniform integer in [0, n).
    int Below(int n) { return int(Next() % uint32_t(n)); }

private:
    uint64_t state_;
};

} // namespace assetgen
