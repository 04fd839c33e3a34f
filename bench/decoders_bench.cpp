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
    {"lada", U"VAZ21093ZK1234567", U"VAZ21013ZK1234567"},
    {"seat", U"VSS023A4ZKD123456", U"VSS029A4ZKD123456"},
    {"skoda", U"TMBADA200N4123456", U"TMBADA999N4123456"},
    {"volkswagen", U"WVWZZZ1GZLW123456", U"WVWZZZ99ZLW123456"},
    {"nissan", U"SJNFUAN13U0123456", U"SJNZZZZZZU0123456"},
    {"opel", U"WOLZZZ191K1123456", U"WOLZZZ121K1123456"},
    {"toyota", U"JT152EP82X0123456", U"JT1ZZZZZZX0123456"},
    {"bmw", U"WBSAK01000F123456", U"WBAZZ99000F123456"},
    {"mercedes", U"WDB1243931A123456", U"WDB1249991A123456"},
    {"volvo", U"YV1965752M1123456", U"YV1ZZ123ZM1123456"},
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
