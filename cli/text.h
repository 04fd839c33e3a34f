// Texts at the edges of the command line: the input encodings, and upper-casing a text the way
// the window's edit boxes do.
#pragma once

#include <string>
#include <string_view>

namespace vindecode {

enum class Encoding { Utf8, Cp1251 };

// Decodes one input line into code points; false when the bytes are not valid in the encoding.
bool DecodeInput(Encoding encoding, std::string_view bytes, std::u32string& out);

// The line as read, in UTF-8, whatever it holds: what is valid in the encoding as it stands, a
// byte that is not as U+FFFD (the replacement character).
std::string AsRead(Encoding encoding, std::string_view bytes);

// Appends UTF-8 text in Windows-1251; a character that the code page lacks becomes '?'.
void AppendCp1251(std::string& out, std::string_view utf8);

// The one upper-case character of c, or c itself. Agrees with Qt's per-character upper-casing
// for Latin-1, Latin Extended-A and Cyrillic; other characters are left as they are. A
// character whose upper case is several characters (ß) stays as it is.
char32_t UpperCase(char32_t c);
void UpperCase(std::u32string& text);

}  // namespace vindecode
