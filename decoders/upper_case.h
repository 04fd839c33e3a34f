// Upper-casing as the edit boxes do it: each character becomes its one upper-case character, so
// every position of a text stays where it was. A character whose upper case is more than one
// character (ß) stays as it is; so does one whose capital lies outside its own plane, so a UTF-16
// text keeps its length too. Every front end upper-cases through this one table.
#pragma once

#include <string>

namespace vin {

char32_t UpperCase(char32_t c);
// Upper-cases the text in place; true when any character changed.
bool UpperCase(std::u32string& text);
bool UpperCase(char32_t* text, std::size_t size);

}  // namespace vin
