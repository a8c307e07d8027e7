#pragma once

#include <cstdlib>

// The iterations a benchmark with a fixed count runs: `count` when timed by hand, one when the
// test run checks that every benchmark still runs and its sides agree (NUTRICON_BENCH_ONCE set).
inline int TimedIterations(int count) {
    return std::getenv("NUTRICON_BENCH_ONCE") != nullptr ? 1 : count;
}
