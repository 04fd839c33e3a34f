// The JEEP decoder: a North American VIN read in one of two layouts, chosen by the model year
// at position 10 (before 1989 and from 1989), with the check digit at position 9.
//
// Every lookup answers with a static UTF-8 text, the no-data text when no row holds the key.
#pragma once

#include <cstddef>
#include <string_view>

#include "rules.h"

namespace vin {

// Character p (1-based) of the text; a blank where the text holds no such position.
constexpr char32_t JeepCharAt(Text text, std::size_t position) {
    return position >= 1 && position <= text.size() ? text[position - 1] : U' ';
}

std::string_view JeepCountry(char32_t c);
std::string_view JeepMake(char32_t c);
// The key is the whole string: a one-letter key (from 1989) or a two-digit key (before 1989).
std::string_view JeepModelLine(Text key);
// The series character read against the model line it belongs to.
std::string_view JeepSeries(char32_t series, char32_t model_line);
std::string_view JeepTransmission(char32_t c);
std::string_view JeepBody(char32_t c);
// Some engine codes changed meaning over the years; model year 0 (unknown) is the earliest.
std::string_view JeepEngine(char32_t c, int model_year);
std::string_view JeepPlant(char32_t c);
std::string_view JeepModelYear(char32_t c);

// The value of a character in the check-digit sum, 0 to 9.
int JeepCharValue(char32_t c);
// The weighted sum of positions 1 to 8 and 10 to 17 (blanks past the end of the text).
int JeepWeightedSum(Text text);
// The verdict on the check digit at position 9.
std::string_view JeepCheckDigit(Text text);

// Writes the eleven JEEP labels and the report of the layout that the model year selects.
void DecodeJeep(Text text, Result& result);

}  // namespace vin
