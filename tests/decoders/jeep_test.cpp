/*
 * Checks the kJeep page at three levels: the single functions for characters, check digit and
 * lookups, the tables behind them, and whole texts passed through Decode. The model year at
 * position 10 chooses between two layouts, one from 1989 on and one before it. The layout settles
 * which positions give model line, engine and transmission, and which lines the report has; an
 * unknown year counts as 0 and falls into the older layout. The check digit is judged from the
 * first 17 characters, and a failed check does not stop the other fields from being decoded.
 */
#include "jeep/jeep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "jeep/tables.h"
#include "pages.h"
#include "support.h"

namespace vin {
namespace {

using test::Captions;
using test::U32;

constexpr std::string_view kPassed = "прошла проверку";
// Two texts are needed because remainder 10 has no digit: the first is completed with a digit from
// 0 to 9, the second already ends in X. They are std::string, unlike kPassed, so that a digit can
// be appended with +.
const std::string kMustBe = "не прошла проверку, символ на 9-й позиции должен быть ";
const std::string kMustBeX = "не прошла проверку, символ на 9-й позиции должен быть символ X";

// The report as the memo shows it, one string per line.
std::vector<std::string> ReportOf(std::string_view text) {
    const std::u32string u = U32(text);
    const Result result = Decode(kJeep, u);
    std::vector<std::string> lines;
    for (const ReportLine& line : result.Report()) {
        lines.push_back(std::string(line.prefix) + Render(line.value));
    }
    return lines;
}

std::u32string WithCharAt(std::u32string text, std::size_t position, char32_t c) {
    // Positions count from 1 and must lie within the text, as nothing is checked here and 0 would
    // wrap round. The text is taken by value, so the caller's string stays as it was.
    text[position - 1] = c;
    return text;
}

TEST(JeepCharAtTest, ReadsABlankPastTheEnd) {
    const std::u32string vin = U"1J4GZ58SXVC123456";
    EXPECT_EQ(JeepCharAt(vin, 1), U'1');
    EXPECT_EQ(JeepCharAt(vin, 9), U'X');
    EXPECT_EQ(JeepCharAt(vin, 17), U'6');
    EXPECT_EQ(JeepCharAt(vin, 18), U' ');
    // Position 0 reads as a blank just like those past the end, so a caller can ask a short text
    // for any position without checking its length.
    EXPECT_EQ(JeepCharAt(vin, 0), U' ');
    for (std::size_t p = 0; p <= 18; ++p) {
        EXPECT_EQ(JeepCharAt(U"", p), U' ') << p;
    }
}

// ---- Check digit -------------------------------------------------------------------------------

struct CheckCase {
    const char* name;
    std::u32string text;
    int sum;  // -1: not checked
    std::string verdict;
};

class JeepCheckDigitTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(JeepCheckDigitTest, JudgesPositionNine) {
    const CheckCase& c = GetParam();
    if (c.sum >= 0) {
        EXPECT_EQ(JeepWeightedSum(c.text), c.sum);
    }
    // Position 9 is compared by value. Remainder 7 is met by 7 and by X, which counts 7; remainder
    // 1 by 1, A and J, and by characters without a value of their own such as I, a blank or a
    // question mark. Remainder 10 is different: there X itself is asked for, and 0 and 7 both
    // fail.
    EXPECT_EQ(JeepCheckDigit(c.text), c.verdict);
}

// The sum modulo 11 gives the remainder to be met. Missing characters count 1 as blanks, so the
// empty text sums to the weights themselves, 89 = 8 * 11 + 1, and the blank at position 9 passes
// with its own 1. Seventeen nines give 9 * 89 = 801, remainder 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, JeepCheckDigitTest,
    ::testing::Values(
        CheckCase{"empty", U"", 89, std::string(kPassed)},
        CheckCase{"r6_passes", U"1J4FF48S6YL123456", 314, std::string(kPassed)},
        CheckCase{"r6_fails_with_0", U"1J4FF48S0YL123456", 314, kMustBe + "6"},
        CheckCase{"r10_passes_with_X", U"1J4GZ58SXVC123456", 307, std::string(kPassed)},
        CheckCase{"r10_fails_with_0", U"1J4GZ58S0VC123456", 307, kMustBeX},
        CheckCase{"r10_fails_with_7", U"1J4GZ58S7VC123456", 307, kMustBeX},
        CheckCase{"r7_passes_with_X", U"1J4GZ58SXVC123401", 282, std::string(kPassed)},
        CheckCase{"r7_passes_with_7", U"1J4GZ58S7VC123401", 282, std::string(kPassed)},
        CheckCase{"r1_fails_with_6", U"1JCWR7826GT123456", 320, kMustBe + "1"},
        CheckCase{"r1_passes_with_1", U"1JCWR7821GT123456", 320, std::string(kPassed)},
        CheckCase{"r1_passes_with_A", U"1JCWR782AGT123456", 320, std::string(kPassed)},
        CheckCase{"r1_passes_with_J", U"1JCWR782JGT123456", 320, std::string(kPassed)},
        CheckCase{"r1_passes_with_I", U"1JCWR782IGT123456", 320, std::string(kPassed)},
        CheckCase{"r1_passes_with_blank", U"1JCWR782 GT123456", 320, std::string(kPassed)},
        CheckCase{"r1_passes_with_question_mark", U"1JCWR782?GT123456", 320, std::string(kPassed)},
        CheckCase{"partial_eight", U"1J4GZ58S", 205, kMustBe + "7"},
        CheckCase{"partial_nine_with_X", U"1J4GZ58SX", 205, std::string(kPassed)},
        CheckCase{"largest_sum", U"99999999999999999", 801, std::string(kPassed)},
        CheckCase{"largest_sum_fails", U"999999990ZZZZZZZZ", 801, kMustBe + "9"},
        CheckCase{"past_seventeen_ignored", U"1J4FF48S6YL1234569999", 314, std::string(kPassed)}),
    [](const auto& info) { return info.param.name; });

TEST(JeepCheckDigitTest, PositionNineNeverChangesTheSum) {
    for (const std::u32string vin : {U"1J4GZ58SXVC123456", U"1JCWR7826GT123456"}) {
        // The check character must have no weight in the sum it is compared with. Otherwise
        // putting in the digit named by the verdict would shift the remainder and ask for yet
        // another digit.
        const int sum = JeepWeightedSum(vin);
        for (char32_t c : std::u32string(U"0123456789ABXYZ ?Я")) {
            EXPECT_EQ(JeepWeightedSum(WithCharAt(vin, 9, c)), sum);
        }
    }
}

// The North American transliteration: digits count themselves, letters run 1 to 9 from A, J
// (after I) and S (after R, skipping Q), with O and Q missing; everything else counts 1.
TEST(JeepCharValueTest, FollowsTheTransliteration) {
    // The range runs past ASCII to U+04FF, so Cyrillic letters that merely look Latin are shown to
    // count 1. I, O and Q match none of the branches and stay at 1 too.
    for (char32_t c = 0; c < 0x500; ++c) {
        int expected = 1;
        if (c >= U'0' && c <= U'9') {
            expected = static_cast<int>(c - U'0');
        } else if (c >= U'A' && c <= U'H') {
            expected = static_cast<int>(c - U'A') + 1;
        } else if (c >= U'J' && c <= U'N') {
            expected = static_cast<int>(c - U'J') + 1;
        } else if (c == U'P') {
            expected = 7;
        } else if (c == U'R') {
            expected = 9;
        } else if (c >= U'S' && c <= U'Z') {
            // S starts at 2, not 1, so T is 3 and Z is 7 + 2 = 9.
            expected = static_cast<int>(c - U'S') + 2;
        }
        EXPECT_EQ(JeepCharValue(c), expected) << "U+" << std::hex << static_cast<int>(c);
    }
}

TEST(JeepCheckDigitTest, EveryRemainderNamesItsOwnDigit) {
    // Positions 16 and 17 walk the sum through every remainder; position 9 always holds a
    // character that fails, so the verdict must name the remainder.
    std::set<std::string> seen;
    for (char32_t c : std::u32string(U"0123456789")) {
        for (char32_t d : std::u32string(U"0123456789")) {
            std::u32string text = U"1J4GZ58S0VC1234";
            text += c;
            text += d;
            // Positions 16 and 17 weigh 3 and 2. With both at 0 the sum is 280, remainder 5, so
            // position 9 gets a 6 and the verdict must ask for 5.
            const int r = JeepWeightedSum(text) % 11;
            // Adding one modulo 10 gives a digit other than r, with 9 becoming 0, and for
            // remainder 10 a 0 fails. Writing it after r was computed does not spoil r, as
            // position 9 has no weight.
            text[8] = r == 10 ? U'0' : static_cast<char32_t>(U'0' + (r + 1) % 10);
            const std::string expected = r == 10 ? kMustBeX : kMustBe + std::to_string(r);
            EXPECT_EQ(JeepCheckDigit(text), expected) << ToUtf8(text);
            seen.insert(expected);
        }
    }
    EXPECT_EQ(seen.size(), 11u);
}

// ---- Lookups -----------------------------------------------------------------------------------

TEST(JeepLookupTest, SingleCharacterEdges) {
    EXPECT_EQ(JeepCountry(U'1'), "США");
    EXPECT_EQ(JeepCountry(U'4'), "США");
    for (char32_t c : std::u32string(U"5780 ")) {
        EXPECT_EQ(JeepCountry(c), kNoData);
    }
    EXPECT_EQ(JeepMake(U'J'), "Jeep (США)");
    EXPECT_EQ(JeepMake(U'j'), kNoData);
    for (char32_t c : std::u32string(U"IOQ ")) {
        EXPECT_EQ(JeepTransmission(c), kNoData);
    }
    EXPECT_EQ(JeepTransmission(U'B'), "автоматическая (разд.коробка part-time");
    EXPECT_EQ(JeepTransmission(U'E'), JeepTransmission(U'B'));
    EXPECT_EQ(JeepPlant(U'L'), "Toledo №1");
    EXPECT_EQ(JeepPlant(U'J'), "Brampton Plant (Bramalea, Ontario)");
    EXPECT_EQ(JeepBody(U'5'), kNoData);
    for (char32_t c : std::u32string(U"UZ02 ")) {
        EXPECT_EQ(JeepModelYear(c), kNoData);
    }
    EXPECT_EQ(JeepModelYear(U'1'), "2001");
    EXPECT_EQ(JeepModelYear(U'Y'), "2000");
}

TEST(JeepLookupTest, ModelLineMatchesTheWholeString) {
    // The keys of one row share a single string with blanks between them, so a plain search would
    // accept part of a key ("1"), or a lone separator. Those, a key with a blank behind it ("13 ")
    // and the empty string must all give no data.
    const std::map<std::u32string, std::string_view> cases = {
        {U"B", "Cherokee - заднеприводный, правый руль"},
        {U"13", "Wagoneer/SJ MPV 4 Door Wagon"},
        {U"14", "Wagoneer/SJ MPV 4 Door Wagon"},
        {U"79", "CHEROKEE (XJ) - полноприводный,  4-дверный"},
        {U"77", "CHEROKEE (XJ) - полноприводный,  2-дверный"},
        {U"63", "4WD COMANCHE 6`BOX"},
        {U"76", kNoData},
        {U"1", kNoData},
        {U"7", kNoData},
        {U"B7", kNoData},
        {U"13 ", kNoData},
        {U"", kNoData},
        {U" ", kNoData},
    };
    for (const auto& [key, text] : cases) {
        EXPECT_EQ(JeepModelLine(key), text) << ToUtf8(key);
    }
}

TEST(JeepLookupTest, SeriesDependsOnTheModelLine) {
    struct Case {
        char32_t series;
        char32_t model_line;
        std::string_view text;
    };
    // The model line picks one of four tables: Y, X and Z together, W, or the one for the rest.
    // The same 6 thus reads Renegade after Y, SE after X and nothing after W; a blank model line
    // goes to the last table and gives Sport/Classic.
    const Case cases[] = {
        {U'6', U'Y', "Renegade"},
        {U'6', U'X', "SE"},
        {U'6', U'Z', "SE"},
        {U'6', U'W', kNoData},
        {U'6', U'J', "Sport/Classic"},
        {U'6', U' ', "Sport/Classic"},
        {U'8', U'X', "Grand Wagoneer"},
        {U'8', U'Z', "Grand Wagoneer"},
        {U'8', U'Y', kNoData},
        {U'8', U'W', kNoData},
        {U'8', U'J', kNoData},
        {U'4', U'W', "Laredo"},
        {U'5', U'W', "Limited"},
        {U'4', U'Y', "Sahara"},
        {U'1', U'Y', "Sport (Wrangler)"},
        {U'1', U'Z', kNoData},
        {U'1', U'B', "Sport"},
        {U'A', U'Y', kNoData},
        {U'N', U'Z', "5-скоростная ручная коробка передач"},
        {U'N', U'T', "5-скоростная ручная коробка передач"},
        {U'7', U'T', "Limited или Country"},
        {U' ', U'T', kNoData},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JeepSeries(c.series, c.model_line), c.text)
            << ToUtf8(std::u32string{c.series}) << " after "
            << ToUtf8(std::u32string{c.model_line});
    }
}

TEST(JeepLookupTest, EngineDependsOnTheModelYear) {
    const std::string_view gm = "2,5 литра, рядный, 4-цилиндровый, компания GM";
    const std::string_view renault = "дизель, 2,1 литра, рядный, 4-цилиндровый, компания Рено";
    const std::string_view efi = "4,0 литра, рядный, 6-цилиндровый, EFI";
    const std::string_view carb = "4,2 литра, рядный, 6-цилиндровый, карбюраторный";
    const std::string_view vm = "2,5 литра, рядный, 4-цилиндровый, турбодизель, компания VM";
    const std::string_view v8_59 = "5,9 литра, V-образный, 8-цилиндровый";
    const std::string_view v8_47 = "4,7 литра, V-образный, 8-цилиндровый";
    const std::string_view amc = "2,5 литра, рядный, 4-цилиндровый, компания AMC";
    const std::string_view six_40 = "4,0 литра, рядный, 6-цилиндровый";
    struct Case {
        char32_t key;
        int year;
        std::string_view text;
    };
    // The same letter can change its engine more than once: M gives vm up to 1986, efi in 1987 and
    // 1988, carb in 1989 and 1990, and vm again in 1991. Year 0, an unknown year, lies below the
    // first boundary and so gives the engine of the earliest range.
    const Case cases[] = {
        {U'B', 0, gm},
        {U'B', 1983, gm},
        {U'B', 1984, renault},
        {U'M', 0, vm},
        {U'M', 1986, vm},
        {U'M', 1987, efi},
        {U'M', 1988, efi},
        {U'M', 1989, carb},
        {U'M', 1990, carb},
        {U'M', 1991, vm},
        {U'N', 1998, v8_59},
        {U'N', 1999, v8_47},
        {U'N', 2001, v8_47},
        {U'U', 0, amc},
        {U'U', 1986, amc},
        {U'U', 1987, six_40},
        {U'F', 1986, "дизель, 2,5 литра, Isuzu"},
        {U'F', 1987, "2,5 литра, рядный, 4-цилиндровый, (1BBL) - карбюраторный"},
        {U'H', 1986, "5,0 литра, V-образный, 8-цилиндровый"},
        {U'H', 1987, "2,5 литра, рядный, 4-цилиндровый, многоточечный впрыск"},
        {U'P', 0, renault},
        {U'P', 1987, "2,5 литра, рядный, 4-цилиндровый"},
        {U'S', 1997, six_40},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JeepEngine(c.key, c.year), c.text)
            << ToUtf8(std::u32string{c.key}) << " in " << c.year;
    }
    for (int year : {0, 1980, 1988, 1989, 1999, 2001}) {
        EXPECT_EQ(JeepEngine(U'X', year), kNoData) << year;
        EXPECT_EQ(JeepEngine(U'Z', year), kNoData) << year;
        EXPECT_EQ(JeepEngine(U' ', year), kNoData) << year;
    }
}

// ---- Table invariants --------------------------------------------------------------------------

std::vector<std::string_view> KeysOf(std::string_view keys) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // The loop still runs when start equals the size, so a trailing or doubled blank produces an
    // empty piece, which the table test reports as a stray blank. For "B E" it yields B, then E,
    // and ends with start at 4.
    while (start <= keys.size()) {
        const std::size_t end = std::min(keys.find(' ', start), keys.size());
        out.push_back(keys.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(JeepTablesTest, EveryKeyIsFoundOnceAndNothingMatchesABlank) {
    const std::map<std::string, std::span<const jeep::TextRow>> tables = {
        {"countries", jeep::kCountries},
        {"makes", jeep::kMakes},
        {"model lines", jeep::kModelLines},
        {"series Y", jeep::kSeriesY},
        {"series X Z", jeep::kSeriesXZ},
        {"series W", jeep::kSeriesW},
        {"series other", jeep::kSeriesOther},
        {"transmissions", jeep::kTransmissions},
        {"bodies", jeep::kBodies},
        {"plants", jeep::kPlants},
        {"model years", jeep::kModelYears},
    };
    for (const auto& [name, rows] : tables) {
        SCOPED_TRACE(name);
        // A key in two rows of one table would make the answer depend on which row is found first.
        // The set is new for each table, because the same character may be a key in several.
        std::set<std::string_view> keys;
        for (const jeep::TextRow& row : rows) {
            EXPECT_FALSE(row.text.empty());
            for (std::string_view key : KeysOf(row.keys)) {
                ASSERT_FALSE(key.empty()) << "stray blank in \"" << row.keys << "\"";
                EXPECT_TRUE(keys.insert(key).second) << "key twice: " << key;
                EXPECT_TRUE(jeep::HasKey(row.keys, U32(key)));
            }
            // JeepCharAt hands over a blank when the text is too short. As blanks separate the
            // keys, a plain substring search would find it in a row with several keys, and a
            // missing character would then decode to a text.
            EXPECT_FALSE(jeep::HasKey(row.keys, U" "));
            EXPECT_FALSE(jeep::HasKey(row.keys, U""));
        }
    }
}

TEST(JeepTablesTest, ModelLineKeysAreLettersOrTwoDigits) {
    for (const jeep::TextRow& row : jeep::kModelLines) {
        for (std::string_view key : KeysOf(row.keys)) {
            // A single letter belongs to the layout from 1989, two digits to the one before it.
            // The two forms let both layouts share one table; the case where they could meet, an
            // old-layout text cut to one character, is covered by a decoding test below.
            const bool letter = key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z';
            const bool digits = key.size() == 2 && std::isdigit(key[0]) && std::isdigit(key[1]);
            EXPECT_TRUE(letter || digits) << key;
            EXPECT_EQ(JeepModelLine(U32(key)), row.text);
        }
    }
}

TEST(JeepTablesTest, ModelYearsRunFrom1980To2001) {
    int year = 1980;
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        if (std::u32string_view(U"IOQUZ").find(c) != std::u32string_view::npos) {
            EXPECT_EQ(JeepModelYear(c), kNoData);
            continue;
        }
        // The counter advances only for letters that stand for a year. The 26 letters less the
        // five skipped leave 21, from A in 1980 to Y in 2000, so it ends at 2001, the year that
        // the digit 1 carries.
        EXPECT_EQ(JeepModelYear(c), std::to_string(year++));
    }
    EXPECT_EQ(year, 2001);
    EXPECT_EQ(JeepModelYear(U'1'), "2001");
}

// Each engine key answers for every year, and its year ranges fall in order without gaps.
TEST(JeepTablesTest, EngineYearsCoverEveryYear) {
    // A key stands in several rows when its engine depends on the year, so the set collects each
    // key once.
    std::set<std::string_view> keys;
    for (const jeep::EngineRow& row : jeep::kEngines) {
        for (std::string_view key : KeysOf(row.keys)) {
            keys.insert(key);
        }
    }
    for (std::string_view key : keys) {
        // The step goes from 0, the unknown year, straight to 1980 and then year by year to 2001,
        // the last one in the model year table.
        for (int year = 0; year <= 2001; year += (year == 0 ? 1980 : 1)) {
            EXPECT_NE(JeepEngine(static_cast<char32_t>(key[0]), year), kNoData)
                << key << " in " << year;
        }
    }
}

// ---- Decoding pass -----------------------------------------------------------------------------

TEST(DecodeJeepTest, LayoutFrom1989) {
    const char* vin = "1J4GZ58SXVC123456";
    const auto c = Captions(kJeep, vin);
    // This layout has no transmission, so that label shows no data and the report of eleven lines
    // leaves it out. The whole map is compared, so a label added to the page fails here until it
    // is listed.
    const std::map<std::string, std::string> expected = {
        {"lbMake", "Jeep (США)"},
        {"lbTruck", "Grand Cherokee - полноприводный, левый руль"},
        {"lbSeries", "Laredo"},
        {"lbTransm", "нет данных"},
        {"lbBody", "4-дверный"},
        {"lbEngine", "4,0 литра, рядный, 6-цилиндровый"},
        {"lbPlant", "Detroit (Jefferson North)"},
        {"lbCountry", "США"},
        {"lbYear", "1997"},
        {"lbSerNum", "C123456"},
        {"lbCheckResult", "прошла проверку"},
    };
    EXPECT_EQ(c, expected);
    EXPECT_EQ(ReportOf(vin),
              (std::vector<std::string>{
                  "VIN-код: 1J4GZ58SXVC123456",
                  "Производитель: Jeep (США)",
                  "Модель: Grand Cherokee - полноприводный, левый руль",
                  "Модификация: Laredo",
                  "Кузов: 4-дверный",
                  "Двигатель: 4,0 литра, рядный, 6-цилиндровый",
                  "Сборочный завод: Detroit (Jefferson North)",
                  "Страна: США",
                  "Модельный год: 1997",
                  "Серийный номер: C123456",
                  "Контрольная цифра: прошла проверку",
              }));
}

TEST(DecodeJeepTest, LayoutBefore1989) {
    const char* vin = "1JCWR7826GT123456";
    const auto c = Captions(kJeep, vin);
    // Here position 4 gives the engine, 5 the transmission, and 6 and 7 together the model line
    // "78". Series and body show no data and have no line in the report. The 6 at position 9 fails
    // because the sum 320 leaves 1, yet the other fields are still decoded.
    const std::map<std::string, std::string> expected = {
        {"lbMake", "Jeep (США)"},
        {"lbTruck", "CHEROKEE (XJ) - полноприводный,  4-дверный"},
        {"lbSeries", "нет данных"},
        {"lbTransm", "автоматическая с напольным расположением рычага (разд.коробка part-time"},
        {"lbBody", "нет данных"},
        {"lbEngine", "2,8 литра, V-образный, 6-цилиндровый, карбюраторный"},
        {"lbPlant", "Toledo, Ohio"},
        {"lbCountry", "США"},
        {"lbYear", "1986"},
        {"lbSerNum", "T123456"},
        {"lbCheckResult", kMustBe + "1"},
    };
    EXPECT_EQ(c, expected);
    EXPECT_EQ(ReportOf(vin),
              (std::vector<std::string>{
                  "VIN-код: 1JCWR7826GT123456",
                  "Производитель: Jeep (США)",
                  "Модель: CHEROKEE (XJ) - полноприводный,  4-дверный",
                  "Трансмиссия (раздаточная коробка): автоматическая с напольным расположением "
                  "рычага (разд.коробка part-time",
                  "Двигатель: 2,8 литра, V-образный, 6-цилиндровый, карбюраторный",
                  "Сборочный завод: Toledo, Ohio",
                  "Страна: США",
                  "Модельный год: 1986",
                  "Серийный номер: T123456",
                  "Контрольная цифра: " + kMustBe + "1",
              }));
}

TEST(DecodeJeepTest, EmptyText) {
    const auto c = Captions(kJeep, "");
    for (const auto& [label, caption] : c) {
        // Without a tenth character the year is 0, shown as that number and not as the no-data
        // text. The check passes because the blanks sum to 89, remainder 1, and the blank at
        // position 9 counts 1 as well.
        const std::string expected = label == "lbYear"          ? "0"
                                     : label == "lbSerNum"      ? ""
                                     : label == "lbCheckResult" ? std::string(kPassed)
                                                                : std::string(kNoData);
        EXPECT_EQ(caption, expected) << label;
    }
    const auto report = ReportOf("");
    // Year 0 selects the older layout, hence ten lines with the transmission at index 3. The size
    // is asserted first because the indexes below would read past the end of a shorter report.
    ASSERT_EQ(report.size(), 10u);
    EXPECT_EQ(report[0], "VIN-код: ");
    EXPECT_EQ(report[3], "Трансмиссия (раздаточная коробка): нет данных");
    EXPECT_EQ(report[7], "Модельный год: 0");
    EXPECT_EQ(report[8], "Серийный номер: ");
}

struct LayoutCase {
    const char* name;
    const char* text;
    bool from_1989;
    const char* year;
};

class JeepLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Position 5 is Z: the Grand Cherokee model line from 1989, the NP231 transmission before.
TEST_P(JeepLayoutTest, TenthCharacterChoosesTheLayout) {
    const LayoutCase& l = GetParam();
    const auto c = Captions(kJeep, l.text);
    const auto report = ReportOf(l.text);
    EXPECT_EQ(c.at("lbYear"), l.year);
    if (l.from_1989) {
        ASSERT_EQ(report.size(), 11u);
        EXPECT_EQ(report[3], "Модификация: Laredo");
        EXPECT_EQ(c.at("lbTruck"), "Grand Cherokee - полноприводный, левый руль");
        EXPECT_EQ(c.at("lbSeries"), "Laredo");
        EXPECT_EQ(c.at("lbBody"), "4-дверный");
        EXPECT_EQ(c.at("lbTransm"), kNoData);
    } else {
        ASSERT_EQ(report.size(), 10u);
        EXPECT_EQ(report[3],
                  "Трансмиссия (раздаточная коробка): автоматическая (раздаточная коробка NP231)");
        EXPECT_EQ(c.at("lbTruck"), kNoData);  // 58 is no model line of this layout
        EXPECT_EQ(c.at("lbSeries"), kNoData);
        EXPECT_EQ(c.at("lbBody"), kNoData);
        EXPECT_EQ(c.at("lbTransm"), "автоматическая (раздаточная коробка NP231)");
    }
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the check digit line closes the report in both layouts.
    EXPECT_EQ(report.back().rfind("Контрольная цифра: ", 0), 0u);
}

// J and K stand on either side of the change, 1988 and 1989. U, Z, 0, 2 and a missing character
// name no year and must take the older layout, just as 1988 does.
INSTANTIATE_TEST_SUITE_P(Cases, JeepLayoutTest,
                         ::testing::Values(LayoutCase{"J_1988", "1J4GZ58SXJC123456", false, "1988"},
                                           LayoutCase{"K_1989", "1J4GZ58SXKC123456", true, "1989"},
                                           LayoutCase{"V_1997", "1J4GZ58SXVC123456", true, "1997"},
                                           LayoutCase{
                                               "one_2001", "1J4GZ58SX1C123456", true, "2001"},
                                           LayoutCase{"U", "1J4GZ58SXUC123456", false, "0"},
                                           LayoutCase{"Z", "1J4GZ58SXZC123456", false, "0"},
                                           LayoutCase{"zero", "1J4GZ58SX0C123456", false, "0"},
                                           LayoutCase{"two", "1J4GZ58SX2C123456", false, "0"},
                                           LayoutCase{"none", "1J4GZ58SX", false, "0"}),
                         [](const auto& info) { return info.param.name; });

TEST(DecodeJeepTest, EngineGetsTheModelYear) {
    const std::string_view carb = "4,2 литра, рядный, 6-цилиндровый, карбюраторный";
    const std::string_view efi = "4,0 литра, рядный, 6-цилиндровый, EFI";
    const std::string_view vm = "2,5 литра, рядный, 4-цилиндровый, турбодизель, компания VM";
    // The key M sits at position 8 or 4 and gives three different engines, so a case fails if the
    // engine is read from the wrong place or with the wrong year. The text of nine characters has
    // no year and is looked up with 0, which gives the same engine as 1986.
    const std::map<std::string, std::string_view> cases = {
        {"1J4GZ58MXKC123456", carb},  // position 8, 1989
        {"1J4GZ58MXMC123456", vm},    // position 8, 1991
        {"1JCMR7826HT123456", efi},   // position 4, 1987
        {"1JCMR7826GT123456", vm},    // position 4, 1986
        {"1JCMR7826", vm},            // position 4, no year
    };
    for (const auto& [text, engine] : cases) {
        EXPECT_EQ(Captions(kJeep, text).at("lbEngine"), engine) << text;
    }
}

TEST(DecodeJeepTest, OldModelLineReadsPositionsSixAndSeven) {
    // "1JCWR78" ends right after position 7 and still decodes, while "1JCWR7" leaves only "7",
    // half a key. The model is the third line of the report, index 2.
    const std::map<std::string, std::string> cases = {
        {"1JCWR7826GT123456", "CHEROKEE (XJ) - полноприводный,  4-дверный"},
        {"1JCWR1526GT123456", "GRAND WAGONEER/SJ"},
        {"1JCWR8826GT123456", "SJ-8, SCRAMBLER"},
        {"1JCWR7626GT123456", "нет данных"},
        {"1JCWR78", "CHEROKEE (XJ) - полноприводный,  4-дверный"},
        {"1JCWR7", "нет данных"},
        {"1JCW", "нет данных"},
        // A one-character piece is no key of this layout, even one that names a later model line.
        {"1J4GZW", "нет данных"},
    };
    for (const auto& [text, model] : cases) {
        const auto c = Captions(kJeep, text);
        EXPECT_EQ(c.at("lbTruck"), model) << text;
        EXPECT_EQ(ReportOf(text)[2], "Модель: " + model) << text;
    }
}

TEST(DecodeJeepTest, SerialNumberStartsAtThePlantCharacter) {
    // The number runs from position 11 to the end of the text and need not be complete. A text of
    // ten characters or fewer has nothing there and must give an empty caption.
    const std::map<std::string, std::string> cases = {
        {"1J4GZ58SXVC123456", "C123456"},
        {"1J4GZ58SXVC12345", "C12345"},
        {"1J4GZ58SXVC", "C"},
        {"1J4GZ58SXV", ""},
        {"1J4", ""},
    };
    for (const auto& [text, serial] : cases) {
        EXPECT_EQ(Captions(kJeep, text).at("lbSerNum"), serial) << text;
    }
}

// The window cuts the text to 17 characters; a longer text must still decode safely, with the
// same fields.
TEST(DecodeJeepTest, LongerTextReadsTheSameFields) {
    auto c = Captions(kJeep, "1J4GZ58SXVC123456" + std::string(100, '7'));
    auto full = Captions(kJeep, "1J4GZ58SXVC123456");
    // The serial number is taken out of both maps before they are compared, so this test says
    // nothing about its length. The check result stays in and shows that characters after the
    // seventeenth do not count.
    c.erase("lbSerNum");
    full.erase("lbSerNum");
    EXPECT_EQ(c, full);
}

// The window sizes each label by the captions the page says it can show; no decoded caption
// may be missing from that list.
TEST(DecodeJeepTest, EveryCaptionIsAmongThePossibleOnes) {
    std::vector<std::vector<std::string>> possible;
    for (std::size_t i = 0; i < kJeep.rows.size(); ++i) {
        possible.push_back(PossibleCaptions(kJeep, static_cast<LabelIndex>(i)));
    }
    const std::u32string alphabet = U"0123456789ABCDEFGHJKLMNPRSTVWXYZ ";
    for (const std::u32string base : {U"1J4GZ58SXVC123456", U"1JCWR7826GT123456"}) {
        // One base text for each layout, with one character changed at a time; a change at
        // position 10 can also move a text into the other layout. Combinations of two changes are
        // not tried.
        for (std::size_t p = 1; p <= base.size(); ++p) {
            for (char32_t ch : alphabet) {
                const std::u32string text = WithCharAt(base, p, ch);
                const Result result = Decode(kJeep, text);
                for (std::size_t i = 0; i < kJeep.rows.size(); ++i) {
                    const std::string caption = Render(result.labels[i]);
                    // The serial number is free text and cannot be listed in full, so only its
                    // length is held against the last caption of its list.
                    if (kJeep.rows[i].label == "lbSerNum") {
                        EXPECT_LE(CodePoints(caption), CodePoints(possible[i].back()));
                        continue;
                    }
                    EXPECT_NE(std::find(possible[i].begin(), possible[i].end(), caption),
                              possible[i].end())
                        << kJeep.rows[i].label << ": " << caption;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vin
