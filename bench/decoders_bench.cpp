// Decoding speed of every page, over a full VIN of its make, a VIN that no table holds, the empty
// text and a 100,000-character text.
#include <benchmark/benchmark.h>

#include <string>

#include "pages.h"

namespace {

struct Sample {
    std::string_view page;
    std::u32string_view vin;   // decodes in every field
    std::u32string_view miss;  // matches no model rule
};

constexpr Sample kSamples[] = {
    {"audi", U"WAUZZZ44ZMN012345", U"WAUZZZ99ZMN012345"},
    {"jeep", U"1J4GZ58SXVC123456", U"1J4GQ58SXVC123456"},
};

void BM_Decode(benchmark::State& state, const vin::Page* page, std::u32string text) {
    vin::Result result;
    for (auto _ : state) {
        vin::Decode(*page, text, result);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
}

const bool kRegistered = [] {
    for (const Sample& sample : kSamples) {
        const vin::Page* page = vin::FindPage(sample.page);
        const std::string name(sample.page);
        benchmark::RegisterBenchmark(
            (name + "/vin").c_str(), BM_Decode, page, std::u32string(sample.vin));
        benchmark::RegisterBenchmark(
            (name + "/miss").c_str(), BM_Decode, page, std::u32string(sample.miss));
        benchmark::RegisterBenchmark((name + "/empty").c_str(), BM_Decode, page, std::u32string());
        std::u32string huge(sample.vin);
        huge.resize(100000, U'Z');
        benchmark::RegisterBenchmark((name + "/100000").c_str(), BM_Decode, page, huge);
    }
    return true;
}();

}  // namespace
