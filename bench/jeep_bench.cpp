// Speed of the JEEP check digit over a full VIN and the empty text.
#include <benchmark/benchmark.h>

#include <string>

#include "jeep/jeep.h"

namespace {

void BM_JeepCheckDigit(benchmark::State& state, std::u32string text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(vin::JeepCheckDigit(text));
    }
}

BENCHMARK_CAPTURE(BM_JeepCheckDigit, vin, std::u32string(U"1J4GZ58SXVC123456"));
BENCHMARK_CAPTURE(BM_JeepCheckDigit, empty, std::u32string());

}  // namespace
