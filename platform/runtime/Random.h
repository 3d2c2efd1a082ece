#pragma once

#include <random>

// A pseudo-random generator, seeded from the system's entropy when it is made. Each use makes its
// own, so threads share none, and two uses within one clock tick still differ.
class TRandom {
public:
    TRandom();

    // An integer from 0 to Count - 1.
    unsigned Draw(unsigned Count)
    {
        return std::uniform_int_distribution<unsigned>(0, Count - 1)(Generator);
    }

private:
    std::mt19937_64 Generator;
};
