// The seeded numbers behind the demonstration collection.
#pragma once

#include <cstddef>
#include <cstdint>

// splitmix64: small, fast and the same on every platform (the standard
// distributions are not).
class CDemoRandom {
public:
    explicit CDemoRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    double Unit();                // [0, 1)
    long Range(long lo, long hi); // lo..hi inclusive
    bool Chance(double p) { return Unit() < p; }
    // 0..n-1, the low numbers far more often: a few actors and studios
    // appear in many movies, most in one or two.
    long Skewed(long n, double power = 2.2);
    template <class T, size_t N>
    const T &Pick(const T (&items)[N])
    {
        return items[Next() % N];
    }

private:
    uint64_t m_state;
};
