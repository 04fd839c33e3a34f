// The JEEP field tables, as data. Keys of one row are separated by blanks ("B E": B or E); no
// key holds a blank, so a blank (a position past the end of the text) matches no row.
#pragma once

#include <string_view>

#include "rules.h"

namespace vin::jeep {

// Whether the key equals one of the blank-separated keys of a row.
constexpr bool HasKey(std::string_view keys, Text key) {
    std::size_t start = 0;
    while (start < keys.size()) {
        std::size_t end = start;
        while (end < keys.size() && keys[end] != ' ') {
            ++end;
        }
        if (end - start == key.size()) {
            std::size_t i = 0;
            while (i < key.size() && key[i] == static_cast<unsigned char>(keys[start + i])) {
                ++i;
            }
            if (i == key.size()) {
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

struct TextRow {
    std::string_view keys;
    std::string_view text;
};

// Model year numbers, both ends included; 0 (no model year) is earlier than every year.
struct Years {
    int first = 0;
    int last = 0;
};

inline constexpr Years kAnyYear{0, 9999};
constexpr Years Before(int year) {
    return {0, year - 1};
}
constexpr Years From(int year) {
    return {year, 9999};
}
constexpr Years Between(int first, int last) {
    return {first, last};
}

struct EngineRow {
    std::string_view keys;
    Years years;
    std::string_view text;
};

struct ValueRow {
    int value = 0;
    std::string_view keys;
};

// Country, by position 1.
inline constexpr TextRow kCountries[] = {
    {"1 4", "США"},
    {"2", "Канада"},
    {"3", "Мексика"},
    {"6", "Австралия"},
    {"9", "Бразилия"},
    {"J", "Япония"},
    {"K", "Корея"},
    {"L", "Тайвань"},
    {"S", "Англия"},
    {"V", "Франция"},
    {"W", "Германия"},
    {"Y", "Швеция"},
    {"Z", "Италия"},
};

// Make, by position 2.
inline constexpr TextRow kMakes[] = {
    {"B", "Jeep (Канада)"},
    {"E", "Jeep (Китай)"},
    {"J", "Jeep (США)"},
};

// Model line: one letter from 1989 (position 5), two digits before 1989 (positions 6 and 7).
inline constexpr TextRow kModelLines[] = {
    {"B", "Cherokee - заднеприводный, правый руль"},
    {"F", "Cherokee - полноприводный (модель 1999 года)"},
    {"J", "Cherokee - полноприводный, левый руль"},
    {"N", "Cherokee - полноприводный, правый руль"},
    {"T", "Cherokee - заднеприводный, левый руль"},
    {"W", "Grand Cherokee - полноприводный (WJ)"},
    {"X", "Grand Cherokee - заднеприводный, левый руль"},
    {"Y", "Wrangler - 4WD (LHD/RHD)"},
    {"Z", "Grand Cherokee - полноприводный, левый руль"},
    {"S", "Grand Wagoneer"},
    {"13 14", "Wagoneer/SJ MPV 4 Door Wagon"},
    {"15", "GRAND WAGONEER/SJ"},
    {"16", "Cherokee/SJ MPV 2 Door Wagon"},
    {"17", "Cherokee/SJ MPV 2 Door Wagon WT"},
    {"18", "Cherokee/SJ MPV 4 Door Wagon"},
    {"19", "Cherokee/SJ MPV 4 Door Wagon WT"},
    {"25", "J10 TRUCK 119 WHEELBASE"},
    {"26", "J10 TRUCK 131 WHEELBASE"},
    {"27", "J20 TRUCK 131 WHEELBASE"},
    {"63", "4WD COMANCHE 6`BOX"},
    {"64", "заднеприводный COMANCHE 6`BOX"},
    {"65", "4WD COMANCHE 7`BOX"},
    {"66", "2WD COMANCHE 7`BOX"},
    {"73", "CHEROKEE (XJ) - заднеприводный,  2-дверный"},
    {"74", "CHEROKEE (XJ) - заднеприводный,  4-дверный"},
    {"75 78 79", "CHEROKEE (XJ) - полноприводный,  4-дверный"},
    {"77", "CHEROKEE (XJ) - полноприводный,  2-дверный"},
    {"81", "WRANGLER"},
    {"85", "CJ-5"},
    {"86", "CJ-6"},
    {"87", "CJ-7"},
    {"88", "SJ-8, SCRAMBLER"},
};

// Series, by position 6, read against the model line at position 5: Y (Wrangler),
// X or Z (Grand Cherokee), W (Grand Cherokee WJ) and any other character.
inline constexpr TextRow kSeriesY[] = {
    {"1", "Sport (Wrangler)"},
    {"2", "SE"},
    {"3", "PIONEER/ISLANDER"},
    {"4", "Sahara"},
    {"5", "Laredo"},
    {"6", "Renegade"},
    {"7", "Limited/Country"},
};

inline constexpr TextRow kSeriesXZ[] = {
    {"5", "Laredo"},
    {"6", "SE"},
    {"7", "Limited"},
    {"8", "Grand Wagoneer"},
    {"A", "3-скоростная автоматическая коробка передач"},
    {"B", "4-скоростная автоматическая коробка передач"},
    {"N", "5-скоростная ручная коробка передач"},
};

inline constexpr TextRow kSeriesW[] = {
    {"4", "Laredo"},
    {"5", "Limited"},
};

inline constexpr TextRow kSeriesOther[] = {
    {"1", "Sport"},
    {"2", "SE"},
    {"3", "PIONEER"},
    {"4", "Sahara"},
    {"5", "Laredo"},
    {"6", "Sport/Classic"},
    {"7", "Limited или Country"},
    {"A", "3-скоростная автоматическая коробка передач"},
    {"B", "4-скоростная автоматическая коробка передач"},
    {"N", "5-скоростная ручная коробка передач"},
};

// Transmission, by position 5 (before 1989).
inline constexpr TextRow kTransmissions[] = {
    {"A", "3-скоростная, автоматическая, переключение на рулевой колонке (разд.коробка part-time"},
    {"B E", "автоматическая (разд.коробка part-time"},
    {"C", "автоматическая (разд.коробка full-time"},
    {"D", "автоматическая (2WD)"},
    {"F L N", "ручная, 5-скоростная (разд.коробка part-time"},
    {"G M X", "ручная, 4-скоростная (разд.коробка part-time"},
    {"H", "ручная, 4-скоростная с напольным расположением рычага (4WD)"},
    {"J", "автоматическая с переключением на рулевой колонке (4WD)"},
    {"K", "автоматическая с напольным расположением рычага (4WD)"},
    {"P", "ручная, 5-скоростная (разд.коробка full-time"},
    {"R", "автоматическая с напольным расположением рычага (разд.коробка part-time"},
    {"S", "ручная, 4-скоростная с напольным расположением рычага (2WD)"},
    {"T", "автоматическая с напольным расположением рычага (разд.коробка full-time"},
    {"U", "автоматическая (заднеприводный"},
    {"V", "ручная, 5-скоростная с напольным расположением рычага"},
    {"W", "ручная, 5-скоростная (заднеприводный)"},
    {"Y", "ручная, 4-скоростная с напольным расположением рычага"},
    {"Z", "автоматическая (раздаточная коробка NP231)"},
};

// Body, by position 7 (from 1989).
inline constexpr TextRow kBodies[] = {
    {"6", "2-дверный пикап"},
    {"7", "2-дверный"},
    {"8", "4-дверный"},
    {"9", "2-дверный, открытый"},
};

// Engine, by position 8 from 1989 and position 4 before; the first row for the key whose years
// hold the model year decides.
inline constexpr EngineRow kEngines[] = {
    {"7", kAnyYear, "5,9 литра, V-образный, 8-цилиндровый, многоточечный впрыск"},
    {"A C T", kAnyYear, "4,2 литра, рядный, 6-цилиндровый"},
    {"B", Before(1984), "2,5 литра, рядный, 4-цилиндровый, компания GM"},
    {"B", From(1984), "дизель, 2,1 литра, рядный, 4-цилиндровый, компания Рено"},
    {"D E", kAnyYear, "2,5 литра, рядный, 4-цилиндровый"},
    {"F", Before(1987), "дизель, 2,5 литра, Isuzu"},
    {"F", From(1987), "2,5 литра, рядный, 4-цилиндровый, (1BBL) - карбюраторный"},
    {"G", kAnyYear, "2,5 литра, рядный, 4-цилиндровый, центральный впрыск"},
    {"H", Before(1987), "5,0 литра, V-образный, 8-цилиндровый"},
    {"H", From(1987), "2,5 литра, рядный, 4-цилиндровый, многоточечный впрыск"},
    {"L S", kAnyYear, "4,0 литра, рядный, 6-цилиндровый"},
    {"M", Between(1989, 1990), "4,2 литра, рядный, 6-цилиндровый, карбюраторный"},
    {"M", Between(1987, 1988), "4,0 литра, рядный, 6-цилиндровый, EFI"},
    {"M", kAnyYear, "2,5 литра, рядный, 4-цилиндровый, турбодизель, компания VM"},
    {"N", Before(1999), "5,9 литра, V-образный, 8-цилиндровый"},
    {"N", From(1999), "4,7 литра, V-образный, 8-цилиндровый"},
    {"P", Before(1987), "дизель, 2,1 литра, рядный, 4-цилиндровый, компания Рено"},
    {"P", From(1987), "2,5 литра, рядный, 4-цилиндровый"},
    {"U", Before(1987), "2,5 литра, рядный, 4-цилиндровый, компания AMC"},
    {"U", From(1987), "4,0 литра, рядный, 6-цилиндровый"},
    {"V", kAnyYear, "4,0 литра, рядный, 6-цилиндровый, многоточечный впрыск"},
    {"W", kAnyYear, "2,8 литра, V-образный, 6-цилиндровый, карбюраторный"},
    {"Y", kAnyYear, "5,2 литра, V-образный, 8-цилиндровый, многоточечный впрыск"},
};

// Assembly plant, by position 11.
inline constexpr TextRow kPlants[] = {
    {"A", "Auburn Hills"},
    {"B J", "Brampton Plant (Bramalea, Ontario)"},
    {"C", "Detroit (Jefferson North)"},
    {"E", "Beijing Jeep Corp., Ltd"},
    {"L", "Toledo №1"},
    {"P", "Toledo №2"},
    {"T", "Toledo, Ohio"},
};

// Model year, by position 10: A to Y without I, O, Q, U and Z for 1980 to 2000, then 1 for 2001.
inline constexpr TextRow kModelYears[] = {
    {"A", "1980"}, {"B", "1981"}, {"C", "1982"}, {"D", "1983"}, {"E", "1984"}, {"F", "1985"},
    {"G", "1986"}, {"H", "1987"}, {"J", "1988"}, {"K", "1989"}, {"L", "1990"}, {"M", "1991"},
    {"N", "1992"}, {"P", "1993"}, {"R", "1994"}, {"S", "1995"}, {"T", "1996"}, {"V", "1997"},
    {"W", "1998"}, {"X", "1999"}, {"Y", "2000"}, {"1", "2001"},
};

// Values of the characters in the check-digit sum; every character not listed counts 1.
inline constexpr ValueRow kCharValues[] = {
    {0, "0"},
    {1, "1 A J"},
    {2, "2 B K S"},
    {3, "3 C L T"},
    {4, "4 D M U"},
    {5, "5 E N V"},
    {6, "6 F W"},
    {7, "7 G P X"},
    {8, "8 H Y"},
    {9, "9 R Z"},
};

#define VIN_JEEP_MUST_BE "не прошла проверку, символ на 9-й позиции должен быть "
// The verdicts on the check digit: the remainder r (0 to 9) it should have been, X for 10, or
// passed.
inline constexpr std::string_view kMustBe[10] = {
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): each text joins the start and a digit.
    VIN_JEEP_MUST_BE "0",
    VIN_JEEP_MUST_BE "1",
    VIN_JEEP_MUST_BE "2",
    VIN_JEEP_MUST_BE "3",
    VIN_JEEP_MUST_BE "4",
    VIN_JEEP_MUST_BE "5",
    VIN_JEEP_MUST_BE "6",
    VIN_JEEP_MUST_BE "7",
    VIN_JEEP_MUST_BE "8",
    VIN_JEEP_MUST_BE "9",
};
#undef VIN_JEEP_MUST_BE
inline constexpr std::string_view kMustBeX =
    "не прошла проверку, символ на 9-й позиции должен быть символ X";
inline constexpr std::string_view kPassed = "прошла проверку";

}  // namespace vin::jeep
