/*
 * Upper-cases single characters and whole texts in place. ASCII is handled by arithmetic, and
 * other characters by a binary search in a sorted table of runs; the text overloads pass each
 * character through the single-character one.
 */
#include "upper_case.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace vin {

namespace {

// Code points first, first + stride, ... (count of them) have their capitals at a distance of
// delta.
struct Run {
    char32_t first;
    std::uint16_t count;
    std::uint8_t stride;
    std::int32_t delta;
};

constexpr Run kRuns[] = {
#include "upper_case_table.inc"
};

// The binary search below relies on this order.
static_assert(std::is_sorted(std::begin(kRuns), std::end(kRuns),
                             [](const Run& a, const Run& b) { return a.first < b.first; }));

}  // namespace

char32_t UpperCase(char32_t c) {
    if (c < 0x80) {  // the common case, and the whole of a VIN
        return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
    }
    // Finds the first run that starts after c; the run before it is the only candidate, and its
    // start is not above c, so the offset cannot wrap.
    const Run* run =
        std::upper_bound(std::begin(kRuns), std::end(kRuns), c, [](char32_t code, const Run& r) {
            return code < r.first;
        });
    if (run == std::begin(kRuns)) {
        return c;
    }
    --run;
    const char32_t offset = c - run->first;
    // A run with first 0x100, stride 2 and count 3 covers 0x100, 0x102 and 0x104: offset 1 fails
    // the stride test, offset 6 the count test.
    if (offset % run->stride != 0 || offset / run->stride >= run->count) {
        return c;
    }
    // The sum is signed and 64 bits wide because delta may be negative.
    return static_cast<char32_t>(static_cast<std::int64_t>(c) + run->delta);
}

bool UpperCase(char32_t* text, std::size_t size) {
    bool changed = false;
    for (std::size_t i = 0; i < size; ++i) {
        const char32_t upper = UpperCase(text[i]);
        if (upper != text[i]) {
            text[i] = upper;
            changed = true;
        }
    }
    return changed;
}

bool UpperCase(std::u32string& text) {
    return UpperCase(text.data(), text.size());
}

}  // namespace vin
