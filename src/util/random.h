// The one pseudo-random source of the program: seeded once, shared by the deck shuffle
// and the pile-shuffle action, so that a seed fixes every shuffle of a run.
#pragma once
#include <cstdint>

namespace util {

// Seeds the generator. The program seeds it from the time of day; tools and tests pass
// their own seed.
void SeedRandom(uint64_t seed);

// A seed from the time of day.
uint64_t TimeOfDaySeed();

// A uniform integer in [0, n) without modulo bias; 0 when n <= 0.
int32_t Random(int32_t n);

} // namespace util
