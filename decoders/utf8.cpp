#include "utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vin {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Eight bytes at a time: a byte's value repeated in each of eight bytes, and the high bits.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

std::uint64_t Load8(const char* p) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, p, sizeof eight);
    return eight;
}

// Nonzero when a byte of x is below n (n at most 0x80).
constexpr std::uint64_t AnyBelow(std::uint64_t x, unsigned n) {
    return (x - kOnes * n) & ~x & kHighBits;
}

// Nonzero when a byte of x equals b.
constexpr std::uint64_t AnyEqual(std::uint64_t x, unsigned char b) {
    return AnyBelow(x ^ (kOnes * b), 1);
}

// Reads one sequence that starts with a byte of 0x80 or more at bytes[i]: its code point and
// length, or length 0 when the bytes there are no whole valid sequence.
struct Sequence {
    char32_t c = 0;
    std::size_t length = 0;
};

Sequence ReadSequence(std::string_view bytes, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        return {};
    }
    if (bytes.size() - i <= extra) {
        return {};
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) {
            return {};
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || !IsScalarValue(c)) {
        return {};
    }
    return {c, extra + 1};
}

// For each ASCII character: 0 when it stands for itself in a JSON string, else the letter of its
// short escape, or 'u' for \u00XX.
constexpr std::array<char, 128> kJsonEscapes = [] {
    std::array<char, 128> escapes{};
    for (int c = 0; c < 0x20; ++c) {
        escapes[c] = 'u';
    }
    escapes['\b'] = 'b';
    escapes['\t'] = 't';
    escapes['\n'] = 'n';
    escapes['\f'] = 'f';
    escapes['\r'] = 'r';
    escapes['"'] = '"';
    escapes['\\'] = '\\';
    return escapes;
}();

// Writes the escape of c at p (two or six bytes); returns the end.
char* WriteJsonEscape(char* p, unsigned char c, char escape) {
    *p++ = '\\';
    *p++ = escape;
    if (escape == 'u') {
        *p++ = '0';
        *p++ = '0';
        *p++ = kHex[c >> 4];
        *p++ = kHex[c & 0xF];
    }
    return p;
}

// Writes an ASCII character into a JSON string, escaped where it must be.
char* WriteJsonAscii(char* p, unsigned char c) {
    if (const char escape = kJsonEscapes[c]; escape != 0) {
        return WriteJsonEscape(p, c, escape);
    }
    *p++ = static_cast<char>(c);
    return p;
}

// The letter of a C0 control character's short escape (\t, \e, ...), or 0 for the \xHH form.
constexpr std::array<char, 0x20> kShortEscapes = [] {
    std::array<char, 0x20> letters{};
    letters['\t'] = 't';
    letters['\n'] = 'n';
    letters['\r'] = 'r';
    letters[0x1B] = 'e';
    return letters;
}();

// Whether a character is written escaped: a control character, or the backslash that begins
// every escape.
constexpr bool NeedsVisibleEscape(char32_t c) {
    return IsControl(c) || c == '\\';
}

// A byte as \xHH.
void AppendHexEscape(std::string& out, unsigned value) {
    out.push_back('\\');
    out.push_back('x');
    out.push_back(kHex[(value >> 4) & 0xF]);
    out.push_back(kHex[value & 0xF]);
}

// A control character or the backslash made visible.
void AppendVisibleEscape(std::string& out, char32_t c) {
    if (c == '\\') {
        out.append("\\\\");
    } else if (c < 0x20 && kShortEscapes[c] != 0) {
        out.push_back('\\');
        out.push_back(kShortEscapes[c]);
    } else if (c < 0x80) {
        AppendHexEscape(out, static_cast<unsigned>(c));
    } else {
        out.append("\\u00");
        out.push_back(kHex[(c >> 4) & 0xF]);
        out.push_back(kHex[c & 0xF]);
    }
}

}  // namespace

// ---- Encoding ---------------------------------------------------------------------------------

char* WriteUtf8(char* p, char32_t c) {
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
        return p;
    }
    if (!IsScalarValue(c)) {
        c = kReplacementCharacter;
    }
    if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (c >> 18));
        *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

char* WriteUtf8(char* p, Text text) {
    // The common case, ASCII: checked and copied without branches, which the compiler makes
    // vector code of.
    char32_t all = 0;
    for (const char32_t c : text) {
        all |= c;
    }
    if (all < 0x80) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            p[i] = static_cast<char>(text[i]);
        }
        return p + text.size();
    }
    for (const char32_t c : text) {
        p = WriteUtf8(p, c);
    }
    return p;
}

void AppendUtf8(std::string& out, char32_t c) {
    std::array<char, kLongestUtf8> bytes{};
    out.append(bytes.data(), WriteUtf8(bytes.data(), c));
}

void AppendUtf8(std::string& out, Text text) {
    const std::size_t size = out.size();
    out.resize(size + text.size() * kLongestUtf8);
    char* const begin = out.data() + size;
    out.resize(size + static_cast<std::size_t>(WriteUtf8(begin, text) - begin));
}

std::string ToUtf8(Text text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

// ---- Decoding ---------------------------------------------------------------------------------

namespace {

template <Invalid kInvalid>
[[gnu::always_inline]] inline Decoded DecodeInto(std::string_view bytes, char32_t* out) {
    char32_t* o = out;
    bool valid = true;
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        // Eight bytes of ASCII at a time.
        while (size - i >= 8) {
            const std::uint64_t eight = Load8(bytes.data() + i);
            if ((eight & kHighBits) != 0) {
                break;
            }
            for (std::size_t k = 0; k < 8; ++k) {
                o[k] = data[i + k];
            }
            o += 8;
            i += 8;
        }
        if (i == size) {
            break;
        }
        const unsigned char b0 = data[i];
        if (b0 < 0x80) {
            *o++ = b0;
            ++i;
            continue;
        }
        // Two bytes (Cyrillic, Latin letters with marks) straight away; the rest by the table.
        if (b0 >= 0xC2 && b0 < 0xE0 && size - i >= 2 && (data[i + 1] & 0xC0) == 0x80) {
            *o++ = (static_cast<char32_t>(b0 & 0x1F) << 6) | (data[i + 1] & 0x3F);
            i += 2;
            continue;
        }
        const Sequence sequence = ReadSequence(bytes, i);
        if (sequence.length != 0) {
            *o++ = sequence.c;
            i += sequence.length;
            continue;
        }
        valid = false;
        if constexpr (kInvalid == Invalid::Reject) {
            break;
        }
        *o++ = kReplacementCharacter;
        ++i;
    }
    return {o, valid};
}

template <Invalid kInvalid>
[[gnu::always_inline]] inline bool DecodeInto(std::string_view bytes, std::u32string& out) {
    // At most one code point a byte: written in place, then cut to what was written.
    out.resize(bytes.size());
    const Decoded decoded = DecodeInto<kInvalid>(bytes, out.data());
    out.resize(static_cast<std::size_t>(decoded.end - out.data()));
    return decoded.valid;
}

}  // namespace

Decoded DecodeUtf8(std::string_view bytes, char32_t* out, Invalid invalid) {
    return invalid == Invalid::Reject ? DecodeInto<Invalid::Reject>(bytes, out)
                                      : DecodeInto<Invalid::Replace>(bytes, out);
}

bool DecodeUtf8(std::string_view bytes, std::u32string& out, Invalid invalid) {
    return invalid == Invalid::Reject ? DecodeInto<Invalid::Reject>(bytes, out)
                                      : DecodeInto<Invalid::Replace>(bytes, out);
}

bool FromUtf8(std::string_view bytes, std::u32string& out) {
    return DecodeInto<Invalid::Reject>(bytes, out);
}

namespace {

// Where the first byte at or after `i` stands that does not begin a whole valid sequence, or the
// end of the bytes.
std::size_t NextInvalid(std::string_view bytes, std::size_t i) {
    while (i < bytes.size()) {
        if (bytes.size() - i >= 8 && (Load8(bytes.data() + i) & kHighBits) == 0) {
            i += 8;
            continue;
        }
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = ReadSequence(bytes, i).length;
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return bytes.size();
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    return NextInvalid(bytes, 0) == bytes.size();
}

void AppendUtf8Replacing(std::string& out, std::string_view bytes) {
    std::size_t run = 0;  // start of the bytes not yet written, all valid
    for (std::size_t i = NextInvalid(bytes, 0); i < bytes.size(); i = NextInvalid(bytes, run)) {
        out.append(bytes.substr(run, i - run));
        out.append("\xEF\xBF\xBD");  // U+FFFD
        run = i + 1;
    }
    out.append(bytes.substr(run));
}

std::string Utf8Replacing(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    AppendUtf8Replacing(out, bytes);
    return out;
}

std::size_t CodePoints(std::string_view utf8) {
    // Every byte but the continuation bytes (10xxxxxx) starts a code point; eight at a time.
    std::size_t n = 0;
    std::size_t i = 0;
    for (; utf8.size() - i >= 8; i += 8) {
        const std::uint64_t eight = Load8(utf8.data() + i);
        const std::uint64_t continuation = eight & ~(eight << 1) & kHighBits;
        n += 8 - static_cast<std::size_t>(std::popcount(continuation));
    }
    for (; i < utf8.size(); ++i) {
        n += (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// ---- JSON strings -----------------------------------------------------------------------------

char* WriteJsonEscaped(char* p, std::string_view utf8) {
    const char* s = utf8.data();
    const char* const end = s + utf8.size();
    while (s != end) {
        // Eight bytes at a time where none of them needs an escape.
        while (end - s >= 8) {
            const std::uint64_t eight = Load8(s);
            if ((AnyBelow(eight, 0x20) | AnyEqual(eight, '"') | AnyEqual(eight, '\\')) != 0) {
                break;
            }
            std::memcpy(p, s, 8);
            p += 8;
            s += 8;
        }
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(end - s), 8);
        for (std::size_t k = 0; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[k]);
            if (c < 0x80) {
                p = WriteJsonAscii(p, c);
            } else {
                *p++ = static_cast<char>(c);
            }
        }
        s += n;
    }
    return p;
}

char* WriteJsonEscaped(char* p, Text text) {
    // The common case, a VIN: printable ASCII without quotes and backslashes, copied as it is
    // (both loops without branches, so the compiler makes vector code of them).
    // Written as bytes while checked, in one pass; written again where the check fails.
    char32_t escaped = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        escaped |= static_cast<char32_t>(c - 0x20 >= 0x60) | static_cast<char32_t>(c == '"') |
                   static_cast<char32_t>(c == '\\');
        p[i] = static_cast<char>(c);
    }
    if (escaped == 0) {
        return p + text.size();
    }
    for (const char32_t c : text) {
        p = c < 0x80 ? WriteJsonAscii(p, static_cast<unsigned char>(c)) : WriteUtf8(p, c);
    }
    return p;
}

void AppendJsonEscaped(std::string& out, std::string_view utf8) {
    const std::size_t size = out.size();
    out.resize(size + utf8.size() * kLongestJsonEscape);
    char* const begin = out.data() + size;
    out.resize(size + static_cast<std::size_t>(WriteJsonEscaped(begin, utf8) - begin));
}

void AppendJsonEscaped(std::string& out, Text text) {
    const std::size_t size = out.size();
    out.resize(size + text.size() * kLongestJsonEscape);
    char* const begin = out.data() + size;
    out.resize(size + static_cast<std::size_t>(WriteJsonEscaped(begin, text) - begin));
}

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    AppendJsonEscaped(out, utf8);
    out.push_back('"');
    return out;
}

// ---- Visible control characters ---------------------------------------------------------------

void AppendVisible(std::string& out, Text text) {
    for (const char32_t c : text) {
        if (NeedsVisibleEscape(c)) {
            AppendVisibleEscape(out, c);
        } else {
            AppendUtf8(out, c);
        }
    }
}

void AppendVisible(std::string& out, std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            if (NeedsVisibleEscape(b)) {
                AppendVisibleEscape(out, b);
            } else {
                out.push_back(static_cast<char>(b));
            }
            ++i;
            continue;
        }
        const Sequence sequence = ReadSequence(utf8, i);
        if (sequence.length == 0) {
            AppendHexEscape(out, b);
            ++i;
        } else if (NeedsVisibleEscape(sequence.c)) {
            AppendVisibleEscape(out, sequence.c);
            i += sequence.length;
        } else {
            out.append(utf8.substr(i, sequence.length));
            i += sequence.length;
        }
    }
}

std::string Visible(Text text) {
    std::string out;
    AppendVisible(out, text);
    return out;
}

std::string Visible(std::string_view utf8) {
    std::string out;
    AppendVisible(out, utf8);
    return out;
}

}  // namespace vin
