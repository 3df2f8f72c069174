#include "util/random.h"

#include <chrono>

namespace util {

namespace {
// xoshiro128** state, filled from the seed by splitmix64. The algorithm is fixed here
// (not taken from the standard library) so that a seed gives the same deals everywhere.
uint32_t state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x2545F491u};

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t Next32() {
    const uint32_t result = Rotl(state[1] * 5, 7) * 9;
    const uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
}
} // namespace

void SeedRandom(uint64_t seed) {
    for (auto& word : state) {
        seed += 0x9E3779B97F4A7C15ull;
        uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = uint32_t((z ^ (z >> 31)) >> 16);
    }
    if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
}

uint64_t TimeOfDaySeed() {
    return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

int32_t Random(int32_t n) {
    if (n <= 0) return 0;
    const uint32_t range = uint32_t(n);
    // Reject the low values that would make some results more likely than others.
    const uint32_t threshold = (0u - range) % range;
    for (;;) {
        const uint32_t r = Next32();
        if (r >= threshold) return int32_t(r % range);
    }
}

} // namespace util
