// Texts at the edges of the command line: the input encodings (UTF-8 through the library's text
// edge, utf8.h, and Windows-1251).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vindecode {

enum class Encoding { Utf8, Cp1251 };

// Decodes one input line into code points; false when the bytes are not valid in the encoding.
bool DecodeInput(Encoding encoding, std::string_view bytes, std::u32string& out);

// The line as read, in UTF-8, whatever it holds: what is valid in the encoding as it stands, a
// byte that is not as U+FFFD (the replacement character).
std::string AsRead(Encoding encoding, std::string_view bytes);

// Whether the bytes are valid in the encoding (as DecodeInput would take them), without
// decoding them whole.
bool ReadsIn(Encoding encoding, std::string_view bytes);

// Decodes the first `count` characters of bytes valid in the encoding into `head`; returns the
// bytes after them.
std::string_view DecodeHead(Encoding encoding, std::string_view bytes, std::size_t count,
                            std::u32string& head);

// Bytes of an input line that a record writes out piece by piece, in UTF-8, so that a long line
// is never held whole a second time: the rest of a decoded text past what the decoder read
// (valid in the encoding, upper-cased as it is read), or the text of an error record as read
// (see AsRead).
struct InputBytes {
    std::string_view bytes;
    Encoding encoding = Encoding::Utf8;
    bool upper = false;  // true: the rest of a decoded text; false: as read

    bool empty() const { return bytes.empty(); }
    // Calls `piece` with the text in order, in pieces of a few kilobytes.
    void ForEach(const std::function<void(std::string_view utf8)>& piece) const;
};

// Appends UTF-8 text in Windows-1251; a character that the code page lacks becomes '?'.
void AppendCp1251(std::string& out, std::string_view utf8);

}  // namespace vindecode
