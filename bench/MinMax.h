#pragma once

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

// Adds the fastest and the slowest repetition to a benchmark's aggregates.
inline void addMinMax(benchmark::internal::Benchmark* benchmark) {
    benchmark->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    benchmark->ComputeStatistics(
        "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}
