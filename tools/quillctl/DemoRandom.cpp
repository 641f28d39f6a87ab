/*
 * Advances one splitmix64 state per call and turns each 64-bit output into a unit double, an
 * inclusive range or a low-biased index.
 */
#include "DemoRandom.h"

#include <algorithm>
#include <cmath>

uint64_t CDemoRandom::Next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double CDemoRandom::Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

long CDemoRandom::Range(long lo, long hi)
{
    return lo + static_cast<long>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

long CDemoRandom::Skewed(long n, double power)
{
    // A power above 1 pulls values toward 0, and the min caps rounding at n - 1.
    return std::min(n - 1, static_cast<long>(std::pow(Unit(), power) * static_cast<double>(n)));
}
