// The library's text edge: UTF-8 in and out, JSON string escaping, and control characters made
// visible for messages. Every front end reads and writes text through these, so that a text
// comes out the same byte for byte wherever it is written.
//
// Writing into a raw buffer (the Write... functions) takes a pointer with room for the longest
// form of the whole text and returns the end of what was written; the Append... functions do the
// same on a std::string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vin {

// A text as the decoders read it: Unicode code points, one code point per position.
using Text = std::u32string_view;

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Whether c is a Unicode scalar value: at most U+10FFFF and not a surrogate.
constexpr bool IsScalarValue(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// ---- Encoding ---------------------------------------------------------------------------------

// The most bytes one code point takes in UTF-8.
inline constexpr std::size_t kLongestUtf8 = 4;

// Writes c in UTF-8 at p, which has room for kLongestUtf8 bytes; what is no scalar value (a
// surrogate, anything past U+10FFFF) is written as U+FFFD. Returns the end.
char* WriteUtf8(char* p, char32_t c);
// The same for a text, with room for kLongestUtf8 bytes a code point.
char* WriteUtf8(char* p, Text text);

void AppendUtf8(std::string& out, char32_t c);
void AppendUtf8(std::string& out, Text text);
std::string ToUtf8(Text text);

// ---- Decoding ---------------------------------------------------------------------------------

// What a reader does with bytes that are not valid UTF-8 (a stray continuation byte, a lead byte
// without its continuation bytes, an overlong form, a surrogate, a value past U+10FFFF, a byte
// that UTF-8 never uses).
enum class Invalid {
    Reject,   // stop before the first invalid sequence and say so
    Replace,  // each byte that does not begin a whole valid sequence becomes one U+FFFD, and the
              // reading goes on at the next byte
};

struct Decoded {
    char32_t* end = nullptr;  // the end of the code points written
    bool valid = true;        // false: an invalid sequence was met (and rejected or replaced)
};

// Decodes UTF-8 into code points at out, which has room for one code point a byte.
Decoded DecodeUtf8(std::string_view bytes, char32_t* out, Invalid invalid);
// Decodes UTF-8 into `out` (replacing what it held); true when the bytes are valid UTF-8. With
// Invalid::Reject, `out` holds what came before the first invalid sequence.
bool DecodeUtf8(std::string_view bytes, std::u32string& out, Invalid invalid);
// Strict decoding: false (and `out` partial) on an invalid sequence.
bool FromUtf8(std::string_view bytes, std::u32string& out);
bool IsValidUtf8(std::string_view bytes);

// The bytes as valid UTF-8: a valid sequence as it stands, every other byte as U+FFFD (the same
// bytes as DecodeUtf8 with Invalid::Replace, encoded again).
void AppendUtf8Replacing(std::string& out, std::string_view bytes);
std::string Utf8Replacing(std::string_view bytes);

// The length of the sequence that a byte begins in valid UTF-8 (one for a continuation byte).
constexpr std::size_t Utf8SequenceLength(unsigned char lead) {
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The code point of valid UTF-8 that begins at utf8[i], with i moved past it; without checks, for
// a text known to be valid (the program's own texts, a text already read).
inline char32_t NextCodePoint(std::string_view utf8, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(utf8[i++]);
    if (lead < 0x80) {
        return lead;
    }
    std::size_t extra = Utf8SequenceLength(lead) - 1;
    char32_t c = lead & (0x3F >> extra);
    for (; extra > 0 && i < utf8.size(); --extra, ++i) {
        c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    return c;
}

// The number of code points of a valid UTF-8 text (of any text: the bytes that are not
// continuation bytes).
std::size_t CodePoints(std::string_view utf8);

// ---- JSON strings -----------------------------------------------------------------------------

// The inside of a JSON string: the quote and the backslash escaped, \b \t \n \f \r as such, the
// other control characters below U+0020 as \u00XX (lower-case hex); everything else as it is
// (DEL, C1 controls, U+2028 and U+2029 too). UTF-8 input is taken byte for byte, so bytes that
// are not valid UTF-8 stay as they are; code points are written in UTF-8 (U+FFFD for what is no
// scalar value).
//
// The most bytes one input byte or one code point takes escaped.
inline constexpr std::size_t kLongestJsonEscape = 6;

char* WriteJsonEscaped(char* p, std::string_view utf8);  // room for six bytes a byte
char* WriteJsonEscaped(char* p, Text text);              // room for six bytes a code point
void AppendJsonEscaped(std::string& out, std::string_view utf8);
void AppendJsonEscaped(std::string& out, Text text);
// The whole JSON string, in its quotes.
std::string JsonString(std::string_view utf8);

// ---- Visible control characters ---------------------------------------------------------------

// Whether c is a control character: C0 (below U+0020), DEL or C1 (U+0080 to U+009F).
constexpr bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The text with its control characters made visible, for a message or a terminal line, so that a
// text can neither make lines of its own nor act on the terminal, and every escape reads one way:
// \t \n \r and \e (escape) as such, the other C0 controls and DEL as \xHH, the C1 controls as
// \u00HH (lower-case hex), and the backslash as \\; everything else as it is. UTF-8 input shows a
// byte that does not begin a valid sequence as \xHH.
void AppendVisible(std::string& out, Text text);
void AppendVisible(std::string& out, std::string_view utf8);
std::string Visible(Text text);
std::string Visible(std::string_view utf8);

}  // namespace vin
