// What the fuzz targets share: turning fuzz bytes into code points, and a check that stops the
// run with a message when something that must always hold does not.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rules.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: does not hold: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(condition)                             \
    do {                                                  \
        if (!(condition)) {                               \
            ::fuzz::Fail(#condition, __FILE__, __LINE__); \
        }                                                 \
    } while (false)

// Bytes as UTF-8 the way a strict reader takes them: valid sequences become their code points,
// every byte of an invalid one becomes U+FFFD.
inline std::u32string Replaced(std::string_view bytes) {
    std::u32string out;
    std::u32string one;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const std::size_t n = b0 < 0x80 ? 1 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 1;
        if (n > 1 && i + n <= bytes.size() && vin::FromUtf8(bytes.substr(i, n), one)) {
            out.append(one);
            i += n;
        } else {
            out.push_back(b0 < 0x80 ? b0 : U'\uFFFD');
            ++i;
        }
    }
    return out;
}

// Bytes read by the shape of UTF-8 alone, without its range checks: overlong forms, lone
// surrogates and values past U+10FFFF come through, as a text from elsewhere might hold them
// (a QString can hold a lone surrogate). A byte that fits no shape stands for itself.
inline std::u32string Loose(std::string_view bytes) {
    std::u32string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = (b0 & 0xE0) == 0xC0   ? 1
                            : (b0 & 0xF0) == 0xE0 ? 2
                            : (b0 & 0xF8) == 0xF0 ? 3
                                                  : 0;
        char32_t c = extra == 0 ? b0 : b0 & (0x3F >> extra);
        std::size_t k = 1;
        for (; k <= extra && i + k < bytes.size() &&
               (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
             ++k) {
            c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        if (k <= extra) {  // cut short: the lead byte alone
            c = b0;
            k = 1;
        }
        out.push_back(c);
        i += k;
    }
    return out;
}

inline bool ValidUtf8(std::string_view bytes) {
    std::u32string ignored;
    return vin::FromUtf8(bytes, ignored);
}

// The piece lies inside the text (it is a view of it, not of a copy that has gone away).
inline bool Inside(vin::Text piece, vin::Text text) {
    return piece.empty() || (piece.data() >= text.data() &&
                             piece.data() + piece.size() <= text.data() + text.size());
}

}  // namespace fuzz
