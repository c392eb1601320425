/*
 * Draws two 64-bit words from one process-wide generator and prints them as a single id; SeedGuids
 * restarts that same generator.
 */
#include "platform/runtime/Guid.h"

#include <cstdint>
#include <random>

namespace qz {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 rng{std::random_device{}()};
    return rng;
}
} // namespace

void SeedGuids(uint64_t seed) {
    Generator().seed(seed);
}

std::string NewGuid() {
    std::mt19937_64& rng = Generator();
    uint64_t hi = rng();
    uint64_t lo = rng();
    hi = (hi & ~0xF000ull) | 0x4000ull;                 // version 4
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48); // the variant
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
        uint64_t word = i < 16 ? hi : lo;
        // The shift falls from 60 to 0 in each word, so high digits print first: i = 12 gives
        // shift 12, the version digit of hi.
        int shift = 60 - 4 * (i % 16);
        out += digits[(word >> shift) & 0xF];
    }
    return out;
}

} // namespace qz
