/*
 * Checks how the kBmw page turns a VIN text into captions, and checks the model table behind it
 * row by row. The decoding tests pass a text to Captions and read the result by label; ModelBlock
 * gathers the six model captions so that one comparison covers them. Those six depend on the four
 * characters at positions 4 to 7, while country, kind, plant and serial number come from other
 * positions and decode without a model code. The table tests read the rules directly, so a bad row
 * shows up even if no sample VIN uses its code.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "model_rules.h"
#include "pages.h"
#include "support.h"

namespace vin {
namespace {

using test::Captions;
using test::Padded;

// One entry for each caption of the model block, in Block's order: series, type, chassis, fuel,
// doors, years. An unknown code must turn all six into the no-data text together.
const std::vector<std::string> kNoModel(6, "нет данных");

std::vector<std::string> ModelBlock(const std::map<std::string, std::string>& c) {
    return test::ModelBlockOf(c, "2");
}

// The type is padded here to the 15 characters its label shows, so callers write "M3" and the
// comparison still expects "M3" followed by 13 blanks. The other five texts are compared exactly
// as given.
std::vector<std::string> Block(const char* series, const char* type, const char* chassis,
                               const char* fuel, const char* doors, const char* years) {
    return {series, Padded(type, 15), chassis, fuel, doors, years};
}

std::span<const ModelRule> ModelRules() {
    return test::ModelRulesOf(kBmw);
}

TEST(BmwTest, DecodesAFullVin) {
    const auto c = Captions(kBmw, "WBSAK01000F123456");
    EXPECT_EQ(c.at("lblCountry2"), "\"W\" = ФРГ");
    EXPECT_EQ(c.at("lblCode2"), "\"S\" = модификация \u041C3");
    EXPECT_EQ(c.at("lblPlant2"), "Е36 Мюнхен (ФРГ)");
    EXPECT_EQ(c.at("lblNumber2"), "123456");
    EXPECT_EQ(ModelBlock(c), Block("3 серия", "M3", "E30", "B", "2", "c 1988 по 1989"));
    EXPECT_EQ(c.at("lblType2"), "M3             ");
}

using test::ModelCase;

class BmwModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(BmwModelTest, ModelBlock) {
    EXPECT_EQ(ModelBlock(Captions(kBmw, GetParam().text)), GetParam().block);
}

// A few codes of every series and chassis, as the page shows them.
INSTANTIATE_TEST_SUITE_P(
    Codes, BmwModelTest,
    ::testing::Values(
        ModelCase{"AC81_318i_aut",
                  "WBAAC81000J123456",
                  Block("3 серия", "318i Aut.", "E30", "B", "4", "c 1984 по 1988")},
        ModelCase{"BA31_longest_type",
                  "WBABA31000J123456",
                  Block("3 серия", "320i Cabriolet", "E30", "B", "2", "c 1987 по 1993")},
        ModelCase{"AE11_diesel_end_year_settled",
                  "WBAAE11000J123456",
                  Block("3 серия", "324d", "E30", "D", "4", "c 1985 по 1991")},
        ModelCase{"AG95_touring",
                  "WBAAG95000J123456",
                  Block("3 серия", "325iX Touring", "E30", "B", "5", "c 1988 по 1992")},
        ModelCase{"AH01_diesel_touring",
                  "WBAAH01000J",
                  Block("3 серия", "324td Touring", "E30", "D", "5", "c 1988 по 1993")},
        ModelCase{"DB61_E28_no_blank",
                  "WBADB61000B123456",
                  Block("5 серия", "525eA", "E28", "B", "4", "c 1983 по 1988")},
        ModelCase{"DB91_E28_diesel",
                  "WBADB91000B123456",
                  Block("5 серия", "524 d", "E28", "D", "4", "c 1986 по 1988")},
        ModelCase{"DC81_M535",
                  "WBADC81000B123456",
                  Block("5 серия", "M535 iA", "E28", "B", "4", "c 1985 по 1987")},
        ModelCase{"HA61_E34_diesel",
                  "WBAHA61000G123456",
                  Block("5 серия", "524 tdA", "E34", "D", "4", "c 1990 по 1991")},
        ModelCase{"HD91_M5",
                  "WBAHD91000G123456",
                  Block("5 серия", "M5", "E34", "B", "4", "c 1989 по 1992")},
        ModelCase{"FJ91_E23",
                  "WBAFJ91000D123456",
                  Block("7 серия", "745 iA", "E23", "B", "4", "c 1983 по 1986")},
        ModelCase{"GA81_end_year_settled",
                  "WBAGA81000D123456",
                  Block("7 серия", "730 iA", "E32", "B", "4", "c 1989 по 1994")},
        ModelCase{"GB31_end_year_settled",
                  "WBAGB31000D123456",
                  Block("7 серия", "735 i", "E32", "B", "4", "c 1989 по 1992")},
        ModelCase{"GC81_E32",
                  "WBAGC81000D123456",
                  Block("7 серия", "750 iAL", "E32", "B", "4", "c 1986 по 1994")},
        ModelCase{"EA71_E24",
                  "WBAEA71000C123456",
                  Block("6 серия", "628 Csi", "E24", "B", "2", "c 1982 по 1987")},
        ModelCase{"EA81_E24",
                  "WBAEA81000C123456",
                  Block("6 серия", "628 CSiA", "E24", "B", "2", "c 1982 по 1987")},
        ModelCase{"EG11_first_year_only",
                  "WBAEG11000C123456",
                  Block("8 серия", "850 i", "E31", "B", "2", "c 1992")},
        ModelCase{"EG21_seven_characters",
                  "WBAEG21",
                  Block("8 серия", "850 iA", "E31", "B", "2", "c 1990")},
        ModelCase{"code_in_no_table", "WBAZZ99000F123456", kNoModel},
        ModelCase{"half_a_code", "WBAAK0", kNoModel},
        ModelCase{"four_characters", "WBAA", kNoModel},
        ModelCase{"code_shifted_by_a_leading_blank", " WBSAK01000F123456", kNoModel},
        ModelCase{"lower_case_is_not_upper_cased_here", "WBSak01000F123456", kNoModel}),
    [](const auto& info) { return info.param.name; });

// Takes one piece out of the text at a time: an X at position 1 loses the country, and an unlisted
// third character loses the kind. The model still decodes because its rule looks at positions 4 to
// 7 alone.
TEST(BmwTest, CountryAndKindDecodeApartFromTheRest) {
    auto c = Captions(kBmw, "XBAAK01000F123456");
    EXPECT_EQ(c.at("lblCountry2"), "нет данных");
    EXPECT_EQ(c.at("lblCode2"), "\"A\" = легковой");
    EXPECT_EQ(c.at("lblModel2"), "3 серия");

    for (const char* text : {"WBBAK01000F123456", "WBMAK01000F123456", "WB1AK01000F123456"}) {
        c = Captions(kBmw, text);
        EXPECT_EQ(c.at("lblCode2"), "нет данных") << text;
        EXPECT_EQ(c.at("lblCountry2"), "\"W\" = ФРГ") << text;
        EXPECT_EQ(c.at("lblType2"), Padded("M3", 15)) << text;
    }
}

TEST(BmwTest, Plants) {
    // The prefix is ten characters long, so the pushed letter lands at position 11, where the
    // plant is read. The text ends there, which also shows that the plant needs no serial number
    // behind it.
    const auto plant = [](char letter) {
        std::string text = "WBAAK01000";
        text.push_back(letter);
        return Captions(kBmw, text).at("lblPlant2");
    };
    // The chassis numbers in front are Cyrillic Е (U+0415), except in the text of E.
    EXPECT_EQ(plant('A'), "Е30/Е36/Z1 Монхен (ФРГ)");
    EXPECT_EQ(plant('E'), "E30/E36 Регенсбург (ФРГ)");
    EXPECT_EQ(plant('L'), "Е30 Touring Дингольфинг (ФРГ)");
    EXPECT_EQ(plant('G'), plant('B'));
    EXPECT_EQ(plant('K'), plant('F'));
    EXPECT_NE(plant('B'), plant('C'));
    // The Cyrillic and the Latin letter look alike on screen but differ in bytes, so a text
    // retyped in the wrong alphabet would pass by eye. Each of these nine must begin with the
    // Cyrillic one and hold no Latin E anywhere.
    for (char letter : std::string("ABCDFGJKL")) {
        const std::string text = plant(letter);
        EXPECT_TRUE(text.starts_with("\u0415")) << letter << ": " << text;
        EXPECT_EQ(text.find('E'), std::string::npos) << letter << ": " << text;
    }
    EXPECT_EQ(plant('E').find("\u0415"), std::string::npos);
    for (char letter : std::string("HIMNZ01")) {
        EXPECT_EQ(plant(letter), "нет данных") << letter;
    }
    EXPECT_EQ(Captions(kBmw, "WBAAK01000").at("lblPlant2"), "нет данных");
}

TEST(BmwTest, ShortAndLongTexts) {
    auto c = Captions(kBmw, "");
    for (const auto& [label, caption] : c) {
        EXPECT_EQ(caption, label == "lblNumber2" ? "" : "нет данных") << label;
    }

    c = Captions(kBmw, "WBA");
    EXPECT_EQ(c.at("lblCountry2"), "\"W\" = ФРГ");
    EXPECT_EQ(c.at("lblCode2"), "\"A\" = легковой");
    EXPECT_EQ(c.at("lblPlant2"), "нет данных");
    EXPECT_EQ(ModelBlock(c), kNoModel);
    EXPECT_EQ(c.at("lblNumber2"), "");

    // The number starts at position 12 and takes at most six characters: three remain as 123, and
    // of ten digits only 123456 is kept.
    EXPECT_EQ(Captions(kBmw, "WBSAK01000F123").at("lblNumber2"), "123");
    EXPECT_EQ(Captions(kBmw, "WBSAK01000F1234567890").at("lblNumber2"), "123456");
}

// The rows themselves: what every row must satisfy, whichever code it is.
TEST(BmwTableTest, KeysAreDistinctFourCharacterCodesAtFourToSeven) {
    const auto rules = ModelRules();
    EXPECT_EQ(rules.size(), 121u);
    std::set<std::string_view> keys;
    for (const ModelRule& rule : rules) {
        EXPECT_EQ(rule.first.window.start, 4) << rule.first.key;
        EXPECT_EQ(rule.first.window.length, 4) << rule.first.key;
        EXPECT_EQ(rule.first.key.size(), 4u) << rule.first.key;
        // A window of length 0 means the rule has no second condition, so the code at 4 to 7 alone
        // selects the row. As the codes are distinct, at most one row can match a text and the
        // order of the rows does not matter.
        EXPECT_EQ(rule.second.window.length, 0) << rule.first.key;
        EXPECT_TRUE(keys.insert(rule.first.key).second) << "code twice: " << rule.first.key;
    }
}

TEST(BmwTableTest, TextsOfEveryRow) {
    const std::map<std::string_view, std::string_view> series_of_chassis = {
        {"E30", "3 серия"},
        {"E28", "5 серия"},
        {"E34", "5 серия"},
        {"E24", "6 серия"},
        {"E23", "7 серия"},
        {"E32", "7 серия"},
        {"E31", "8 серия"},
    };
    const std::regex years("c (\\d{4})( \u043F\u043E (\\d{4}))?");
    int first_year_only = 0;
    for (const ModelRule& rule : ModelRules()) {
        SCOPED_TRACE(std::string(rule.first.key));
        const auto& [series, type, chassis, fuel, doors, years_text] = rule.texts;

        // This has to stop the test, since at() on the next line would throw for a chassis that
        // the map lacks.
        ASSERT_TRUE(series_of_chassis.contains(chassis)) << chassis;
        EXPECT_EQ(series, series_of_chassis.at(chassis));
        // The series is the first digit of the type, after the M of the M models.
        const std::string_view digits = type.starts_with('M') ? type.substr(1) : type;
        EXPECT_EQ(series.substr(0, 1), digits.substr(0, 1)) << type;

        // widths[1] belongs to the type, the second of the six texts. The table keeps the type
        // without trailing blanks and Render adds them; counting code points instead of bytes
        // gives the width as seen on the label.
        const std::string shown = Render(Caption::Of(type, rule.widths[1]));
        EXPECT_EQ(CodePoints(shown), 15u) << '"' << shown << '"';
        EXPECT_FALSE(type.ends_with(' ')) << type;
        for (std::size_t i : {0, 2, 3, 4, 5}) {
            EXPECT_EQ(rule.widths[i], 0) << i;
        }

        const bool diesel = type.starts_with("324") || type.starts_with("524");
        EXPECT_EQ(fuel, std::string_view(diesel ? "D" : "B")) << type;
        EXPECT_TRUE(doors == "2" || doors == "4" || doors == "5") << doors;

        // The match object keeps iterators into the string it searched, so the text is copied into
        // a named string that outlives m.
        const std::string y(years_text);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(y, m, years)) << y;
        // Group 3 is set only when the text has an end year. For 1988 to 1989 the check is 1988 <=
        // 1989; equal years pass as well.
        if (m[3].matched) {
            EXPECT_LE(std::stoi(m[1]), std::stoi(m[3])) << y;
        } else {
            ++first_year_only;
        }
    }
    // The two are the codes EG11 and EG21, which the sample VINs above show with the single years
    // 1992 and 1990.
    EXPECT_EQ(first_year_only, 2);
}

}  // namespace
}  // namespace vin
