#include "text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "pages.h"
#include "utf8.h"

namespace vindecode {

namespace {

// Windows-1251, bytes 0x80 to 0xFF; 0 marks the one byte that the code page leaves undefined
// (0x98).
// clang-format off
constexpr std::array<char16_t, 128> kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};
// clang-format on

struct Back {
    char16_t code;
    // cppcheck-suppress unusedStructMember ; read in Cp1251Byte
    unsigned char byte;
};

// The upper half of the code page, sorted by character, for writing.
constexpr auto kCp1251Back = [] {
    std::array<Back, 127> back{};
    std::size_t n = 0;
    // != rather than <: cppcheck 2.10 takes this < for the start of a template argument list.
    for (std::size_t i = 0; i != kCp1251.size(); ++i) {
        if (kCp1251[i] != 0) {
            back[n++] = {kCp1251[i], static_cast<unsigned char>(0x80 + i)};
        }
    }
    std::sort(back.begin(), back.end(), [](Back a, Back b) { return a.code < b.code; });
    return back;
}();

int Cp1251Byte(char32_t c) {
    if (c < 0x80) {
        return static_cast<int>(c);
    }
    if (c >= 0x0410 && c <= 0x044F) {
        return static_cast<int>(c - 0x0410 + 0xC0);
    }
    const auto it =
        std::lower_bound(kCp1251Back.begin(), kCp1251Back.end(), c, [](Back b, char32_t code) {
            return b.code < code;
        });
    if (it != kCp1251Back.end() && it->code == c) {
        return it->byte;
    }
    return -1;
}

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Bytes are taken in pieces of about this many, each ending before the first byte of a
// character.
constexpr std::size_t kPiece = 4096;

std::size_t PieceLength(std::string_view utf8) {
    if (utf8.size() <= kPiece) {
        return utf8.size();
    }
    std::size_t n = kPiece;
    // A character is at most four bytes; past them, a run of continuation bytes is invalid
    // anyway, and cut where it may.
    for (std::size_t back = 0; back < 4 && IsContinuation(utf8[n]); ++back) {
        --n;
    }
    return n;
}

}  // namespace

bool DecodeInput(Encoding encoding, std::string_view bytes, std::u32string& out) {
    if (encoding == Encoding::Utf8) {
        return vin::DecodeUtf8(bytes, out, vin::Invalid::Reject);
    }
    out.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out[i] = b;
        } else if (kCp1251[b - 0x80] != 0) {
            out[i] = kCp1251[b - 0x80];
        } else {
            out.resize(i);
            return false;
        }
    }
    return true;
}

std::string AsRead(Encoding encoding, std::string_view bytes) {
    if (encoding == Encoding::Utf8) {
        return vin::Utf8Replacing(bytes);
    }
    std::string out;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        const char32_t c = b < 0x80 ? b : kCp1251[b - 0x80];
        vin::AppendUtf8(out, c != 0 || b == 0 ? c : vin::kReplacementCharacter);
    }
    return out;
}

void AppendCp1251(std::string& out, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const int byte = Cp1251Byte(vin::NextCodePoint(utf8, i));
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
}

bool ReadsIn(Encoding encoding, std::string_view bytes) {
    if (encoding == Encoding::Cp1251) {
        return bytes.find('\x98') == std::string_view::npos;
    }
    // In pieces that start at the first byte of a character: a sequence never crosses from one
    // into the next, so the pieces are valid exactly when the whole is.
    while (!bytes.empty()) {
        const std::size_t n = PieceLength(bytes);
        if (!vin::IsValidUtf8(bytes.substr(0, n))) {
            return false;
        }
        bytes.remove_prefix(n);
    }
    return true;
}

std::string_view DecodeHead(Encoding encoding, std::string_view bytes, std::size_t count,
                            std::u32string& head) {
    std::size_t end = bytes.size();
    if (encoding == Encoding::Cp1251) {
        end = std::min(end, count);
    } else {
        std::size_t characters = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (!IsContinuation(bytes[i]) && characters++ == count) {
                end = i;
                break;
            }
        }
    }
    DecodeInput(encoding, bytes.substr(0, end), head);
    return bytes.substr(end);
}

void InputBytes::ForEach(const std::function<void(std::string_view utf8)>& piece) const {
    std::string_view rest = bytes;
    std::u32string text;
    std::string utf8;
    while (!rest.empty()) {
        const std::size_t n =
            encoding == Encoding::Utf8 ? PieceLength(rest) : std::min(rest.size(), kPiece);
        const std::string_view part = rest.substr(0, n);
        rest.remove_prefix(n);
        if (!upper) {
            utf8 = AsRead(encoding, part);
        } else {
            DecodeInput(encoding, part, text);
            vin::BoxUpperCase(text.data(), text.size());
            utf8.clear();
            vin::AppendUtf8(utf8, vin::Text(text));
        }
        piece(utf8);
    }
}

}  // namespace vindecode
