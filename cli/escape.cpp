#include "escape.h"

#include <algorithm>
#include <array>

namespace vindecode {

namespace {

// For each byte: 0 when it stands for itself in a JSON string, else the letter of its short
// escape, or 'u' for \u00XX.
constexpr std::array<char, 256> kJsonEscapes = [] {
    std::array<char, 256> escapes{};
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
char* WriteEscape(char* p, unsigned char c, char escape) {
    *p++ = '\\';
    *p++ = escape;
    if (escape == 'u') {
        constexpr char kHex[] = "0123456789abcdef";
        *p++ = '0';
        *p++ = '0';
        *p++ = kHex[c >> 4];
        *p++ = kHex[c & 0xF];
    }
    return p;
}

// Writes c in UTF-8 at p (one to four bytes; U+FFFD for what is no character); returns the end.
char* WriteUtf8(char* p, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = 0xFFFD;
    }
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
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

// Code points are written in chunks, each into room for its longest form.
constexpr std::size_t kChunk = 256;
constexpr std::size_t kLongestUtf8 = 4;
constexpr std::size_t kLongestEscape = 6;

std::size_t Written(const char* start, const char* end) {
    return static_cast<std::size_t>(end - start);
}

}  // namespace

void AppendUtf8(Bytes& out, char32_t c) {
    char* const start = out.Room(kLongestUtf8);
    out.Advance(Written(start, WriteUtf8(start, c)));
}

void AppendUtf8(Bytes& out, vin::Text text) {
    while (!text.empty()) {
        const std::size_t n = std::min(text.size(), kChunk);
        char* const start = out.Room(n * kLongestUtf8);
        char* p = start;
        for (std::size_t i = 0; i < n; ++i) {
            p = WriteUtf8(p, text[i]);
        }
        out.Advance(Written(start, p));
        text.remove_prefix(n);
    }
}

char* WriteJsonEscaped(char* p, std::string_view utf8) {
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (const char escape = kJsonEscapes[c]; escape != 0) {
            p = WriteEscape(p, c, escape);
        } else {
            *p++ = ch;
        }
    }
    return p;
}

char* WriteJsonEscaped(char* p, vin::Text text) {
    for (const char32_t c : text) {
        if (c >= 0x80) {
            p = WriteUtf8(p, c);
        } else if (const char escape = kJsonEscapes[c]; escape != 0) {
            p = WriteEscape(p, static_cast<unsigned char>(c), escape);
        } else {
            *p++ = static_cast<char>(c);
        }
    }
    return p;
}

void AppendJsonEscaped(Bytes& out, std::string_view utf8) {
    const char* run = utf8.data();
    const char* const end = run + utf8.size();
    for (const char* p = run; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        const char escape = kJsonEscapes[c];
        if (escape != 0) {
            out.Append(run, p);
            char* const start = out.Room(kLongestEscape);
            out.Advance(Written(start, WriteEscape(start, c, escape)));
            run = p + 1;
        }
    }
    out.Append(run, end);
}

void AppendJsonEscaped(Bytes& out, vin::Text text) {
    // The common case, a VIN: printable ASCII without quotes and backslashes, copied as it is
    // (both loops without branches, so the compiler makes vector code of them).
    char32_t escaped = 0;
    for (char32_t c : text) {
        escaped |= static_cast<char32_t>(c - 0x20 >= 0x60) | static_cast<char32_t>(c == '"') |
                   static_cast<char32_t>(c == '\\');
    }
    if (escaped == 0) {
        char* const start = out.Room(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            start[i] = static_cast<char>(text[i]);
        }
        out.Advance(text.size());
        return;
    }
    while (!text.empty()) {
        const std::size_t n = std::min(text.size(), kChunk);
        char* const start = out.Room(n * kLongestEscape);
        char* p = start;
        for (std::size_t i = 0; i < n; ++i) {
            const char32_t c = text[i];
            if (c >= 0x80) {
                p = WriteUtf8(p, c);
            } else if (const char escape = kJsonEscapes[c]; escape != 0) {
                p = WriteEscape(p, static_cast<unsigned char>(c), escape);
            } else {
                *p++ = static_cast<char>(c);
            }
        }
        out.Advance(Written(start, p));
        text.remove_prefix(n);
    }
}

bool CsvFields::NeedsQuotes(std::string_view utf8) const {
    for (char c : utf8) {
        if (c == delimiter_ || c == '"' || c == '\n' || c == '\r') {
            return true;
        }
    }
    return false;
}

void CsvFields::Write(Bytes& out, std::string_view prefix, std::string_view utf8) const {
    if (!NeedsQuotes(prefix) && !NeedsQuotes(utf8)) {
        out.Append(prefix);
        out.Append(utf8);
        return;
    }
    out.Push('"');
    out.Append(prefix);
    std::size_t start = 0;
    for (std::size_t quote = utf8.find('"'); quote != std::string_view::npos;
         quote = utf8.find('"', start)) {
        out.Append(utf8.substr(start, quote + 1 - start));
        out.Push('"');
        start = quote + 1;
    }
    out.Append(utf8.substr(start));
    out.Push('"');
}

void CsvFields::Append(Bytes& out, std::string_view utf8) const {
    Write(out, {}, utf8);
}

void CsvFields::AppendInput(Bytes& out, std::string_view utf8) const {
    const bool formula = !utf8.empty() && StartsFormula(static_cast<unsigned char>(utf8.front()));
    Write(out, formula ? "'" : "", utf8);
}

void CsvFields::AppendInput(Bytes& out, vin::Text text) const {
    // The common case, a VIN: ASCII that needs no quotes, written as it is.
    bool plain = text.empty() || !StartsFormula(text.front());
    for (std::size_t i = 0; plain && i < text.size(); ++i) {
        const char32_t c = text[i];
        plain = c < 0x80 && c != static_cast<unsigned char>(delimiter_) && c != '"' && c != '\n' &&
                c != '\r';
    }
    if (plain) {
        char* p = out.Room(text.size());
        for (char32_t c : text) {
            *p++ = static_cast<char>(c);
        }
        out.Advance(text.size());
        return;
    }
    scratch_.clear();
    AppendUtf8(scratch_, text);
    AppendInput(out, scratch_.view());
}

namespace {

// \xHH for a byte, \u00HH for a C1 control.
void AppendHexEscape(std::string& out, std::string_view prefix, unsigned value) {
    constexpr char kHex[] = "0123456789abcdef";
    out.append(prefix);
    out.push_back(kHex[(value >> 4) & 0xF]);
    out.push_back(kHex[value & 0xF]);
}

void AppendVisibleEscape(std::string& out, char32_t c) {
    switch (c) {
        case '\t':
            out.append("\\t");
            return;
        case '\n':
            out.append("\\n");
            return;
        case '\r':
            out.append("\\r");
            return;
        case 0x1B:
            out.append("\\e");
            return;
        case '\\':
            out.append("\\\\");
            return;
        default:
            break;
    }
    AppendHexEscape(out, c < 0x80 ? "\\x" : "\\u00", static_cast<unsigned>(c));
}

bool NeedsVisibleEscape(char32_t c) {
    return c < 0x20 || c == '\\' || (c >= 0x7F && c < 0xA0);
}

}  // namespace

void AppendVisible(std::string& out, vin::Text text) {
    for (char32_t c : text) {
        if (NeedsVisibleEscape(c)) {
            AppendVisibleEscape(out, c);
        } else {
            vin::AppendUtf8(out, c);
        }
    }
}

void AppendVisible(std::string& out, std::string_view utf8) {
    std::u32string one;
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
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        if (length <= utf8.size() - i && vin::FromUtf8(utf8.substr(i, length), one)) {
            AppendVisible(out, vin::Text(one));
            i += length;
        } else {
            AppendHexEscape(out, "\\x", b);
            ++i;
        }
    }
}

void CsvFields::AppendInput(Bytes& out, std::string_view head, const InputBytes& rest,
                            const std::function<void()>& drain) const {
    // Whether it needs quotes, and how it starts, are known only from the whole text.
    bool quotes = NeedsQuotes(head);
    bool formula = !head.empty() && StartsFormula(static_cast<unsigned char>(head.front()));
    bool started = !head.empty();
    rest.ForEach([&](std::string_view piece) {
        quotes = quotes || NeedsQuotes(piece);
        if (!started && !piece.empty()) {
            formula = StartsFormula(static_cast<unsigned char>(piece.front()));
            started = true;
        }
    });
    const auto body = [&](std::string_view text) {
        if (!quotes) {
            out.Append(text);
            return;
        }
        std::size_t start = 0;
        for (std::size_t quote = text.find('"'); quote != std::string_view::npos;
             quote = text.find('"', start)) {
            out.Append(text.substr(start, quote + 1 - start));
            out.Push('"');
            start = quote + 1;
        }
        out.Append(text.substr(start));
    };
    if (quotes) {
        out.Push('"');
    }
    if (formula) {
        out.Push('\'');
    }
    body(head);
    rest.ForEach([&](std::string_view piece) {
        body(piece);
        drain();
    });
    if (quotes) {
        out.Push('"');
    }
}

KeptForms::KeptForms() : slots_(std::size_t{1} << kSlotBits) {}

}  // namespace vindecode
