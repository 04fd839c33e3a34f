/*
 * Checks the Mercedes page in two ways. The MercedesTest and MercedesModelTest cases send VIN
 * texts through Captions and compare the captions that come back, including the blanks that fill
 * the first three texts of the model block. The MercedesTableTest cases skip decoding and walk the
 * model rules themselves, testing properties that hold for every row: key shape, widths, and the
 * agreement between the digits of a code and its chassis, fuel and doors. A row added to the table
 * therefore has to satisfy those properties even if no decoding case names it.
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

const std::vector<std::string> kNoModel(6, "нет данных");

std::vector<std::string> ModelBlock(const std::map<std::string, std::string>& c) {
    return test::ModelBlockOf(c, "4");
}

// Builds an expected block in the order model, type, chassis, fuel, doors, years. Only the first
// three are filled with blanks, to the same 16, 23 and 7 that the table test demands of every row.
std::vector<std::string> Block(const char* model, const char* type, const char* chassis,
                               const char* fuel, const char* doors, const char* years) {
    return {Padded(model, 16), Padded(type, 23), Padded(chassis, 7), fuel, doors, years};
}

std::span<const ModelRule> ModelRules() {
    return test::ModelRulesOf(kMercedes);
}

TEST(MercedesTest, DecodesAFullVin) {
    const auto c = Captions(kMercedes, "WDB2010181A123456");
    EXPECT_EQ(c.at("lblCountry4"), "\"WDB\" = Даймлер Бенц");
    EXPECT_EQ(c.at("lblCode4"), "201");
    EXPECT_EQ(c.at("lblPlant4"), "Зиндельфинген (ФРГ)");
    EXPECT_EQ(c.at("lblNumber4"), "123456");
    EXPECT_EQ(ModelBlock(c), Block("190", "190 E 1.8", "W201", "B", "4", "c 1990 по 1993"));
    // These two spell the blanks out, 3 characters plus 13 and 4 plus 3, so the widths are also
    // checked without going through Padded.
    EXPECT_EQ(c.at("lblModel4"), "190             ");
    EXPECT_EQ(c.at("lblCodePlant4"), "W201   ");
    // Position 10 is not read.
    EXPECT_EQ(Captions(kMercedes, "WDB201018ZA123456"), c);
}

using test::ModelCase;

class MercedesModelTest : public ::testing::TestWithParam<ModelCase> {};

// Compares all six texts at once. A case that expects kNoModel thus shows that a code without a
// match leaves no part of the block filled.
TEST_P(MercedesModelTest, ModelBlock) {
    EXPECT_EQ(ModelBlock(Captions(kMercedes, GetParam().text)), GetParam().block);
}

// A few codes of every model, as the page shows them.
INSTANTIATE_TEST_SUITE_P(
    Codes, MercedesModelTest,
    ::testing::Values(
        ModelCase{"201128_190_diesel",
                  "WDB2011281A123456",
                  Block("190", "190 D 2.5 Turbo", "W201", "D", "4", "c 1988 по 1993")},
        ModelCase{"201034_190",
                  "WDB2010341F123456",
                  Block("190", "190 E 2.3-16", "W201", "B", "4", "c 1986 по 1988")},
        ModelCase{"202125_C_class",
                  "WDB2021251A123456",
                  Block("C-Klasse", "C 250 D", "W202", "D", "4", "c 1993")},
        ModelCase{"123193_estate",
                  "WDB1231931B123456",
                  Block("200-280", "300 TD Lang", "W123T", "D", "5", "c 1980 по 1985")},
        ModelCase{"123243_coupe",
                  "WDB1232431B123456",
                  Block("200-280", "230 CE", "W123C", "B", "2", "c 1980 по 1985")},
        ModelCase{"124330_4matic_diesel",
                  "WDB1243301A123456",
                  Block("200-500", "300 D 4-Matic", "W124", "D", "4", "c 1989 по 1991")},
        ModelCase{"124020_200",
                  "WDB1240201A123456",
                  Block("200-500", "200 Kat.", "W124", "B", "4", "c 1986 по 1990")},
        ModelCase{"124120_nine_characters",
                  "WDB124120",
                  Block("E-Klasse", "E 200 D", "W124", "D", "4", "c 1993")},
        ModelCase{"124186_saloon_chassis_five_doors",
                  "WDB1241861",
                  Block("E-Klasse", "E 250 TD", "W124", "D", "5", "c 1993")},
        ModelCase{"124393_type_fills_its_width",
                  "WDB1243931A123456",
                  Block("E-Klasse", "E 300 T Turbo D 4-Matic", "W124T", "D", "5", "c 1993")},
        ModelCase{"124066_cabrio",
                  "WDB1240661A123456",
                  Block("E-Klasse", "E 320 Cabrio", "W124C", "B", "2", "c 1993")},
        ModelCase{"126039_S_class",
                  "WDB1260391A123456",
                  Block("S-Klasse", "560 SEL", "W126", "B", "4", "c 1986 по 1991")},
        ModelCase{"140134_S_class_diesel",
                  "WDB1401341A123456",
                  Block("S-Klasse", "S 350 D Turbo", "W140", "D", "4", "c 1993")},
        ModelCase{"126044_coupe",
                  "WDB1260441A123456",
                  Block("S-Klasse Coupe", "500 SEC", "W126C", "B", "2", "c 1981 по 1991")},
        ModelCase{"140070_coupe_from_1992",
                  "WDB1400701A123456",
                  Block("S-Klasse Coupe", "S 500 C", "W140C", "B", "2", "c 1992")},
        ModelCase{"107046_SL",
                  "WDB1070461A123456",
                  Block("SL", "500 SL", "R107", "B", "2", "c 1980 по 1989")},
        ModelCase{"129061_SL",
                  "WDB1290611F123456",
                  Block("SL", "300 SL-24", "R129", "B", "2", "c 1989 по 1993")},
        ModelCase{"code_in_no_table", "WDB1249991A123456", kNoModel},
        ModelCase{"eight_characters", "WDB12412", kNoModel},
        ModelCase{"four_characters", "WDB1", kNoModel},
        ModelCase{"code_shifted_by_a_leading_blank", " WDB2010181A123456", kNoModel}),
    [](const auto& info) { return info.param.name; });

TEST(MercedesTest, OtherWorldManufacturersDecodeTheRest) {
    // In each text the model code still sits at 4 to 9, the plant letter at 11 and the serial at
    // 12 to 17; the blank in the third text holds its place as a character. Only the manufacturer
    // caption may drop to no data.
    for (const char* text : {"WDD1241201A123456", "VSA1241201A123456", "WD 1241201A123456"}) {
        const auto c = Captions(kMercedes, text);
        EXPECT_EQ(c.at("lblCountry4"), "нет данных") << text;
        EXPECT_EQ(c.at("lblCode4"), "124") << text;
        EXPECT_EQ(c.at("lblType4"), Padded("E 200 D", 23)) << text;
        EXPECT_EQ(c.at("lblPlant4"), "Зиндельфинген (ФРГ)") << text;
        EXPECT_EQ(c.at("lblNumber4"), "123456") << text;
    }
}

TEST(MercedesTest, SeriesCodeIsShownWhateverTheModelCode) {
    auto c = Captions(kMercedes, "WDB1249991A123456");
    EXPECT_EQ(c.at("lblCode4"), "124");
    EXPECT_EQ(ModelBlock(c), kNoModel);
    // The series code is the raw cut of characters 4 to 6, not a lookup: two characters give two,
    // and letters pass through unchanged.
    EXPECT_EQ(Captions(kMercedes, "WDB12").at("lblCode4"), "12");
    EXPECT_EQ(Captions(kMercedes, "WDBZZZ").at("lblCode4"), "ZZZ");
}

TEST(MercedesTest, Plants) {
    // The fixed part is ten characters long, so the letter appended lands on position 11, where
    // the plant is read. Nothing follows it, which shows that the plant needs no serial.
    const auto plant = [](char letter) {
        std::string text = "WDB2010181";
        text.push_back(letter);
        return Captions(kMercedes, text).at("lblPlant4");
    };
    // Together the groups hold each capital letter from A to Z once, so moving a letter to another
    // plant means taking it out of its old group. The last group lists the letters without a
    // plant, plus three digits.
    const std::vector<std::pair<std::string, std::string>> groups = {
        {"ABCDE", "Зиндельфинген (ФРГ)"},
        {"FGH", "Бремен (ФРГ)"},
        {"IKLMN", "Верт (Голландия)"},
        {"J", "Раштатт (ФРГ)"},
        {"PRS", "Дюссельдорф (ФРГ)"},
        {"U", "Манхайм (ФРГ)"},
        {"VW", "Гагенау (ФРГ)"},
        {"X", "Грац (Австрия)"},
        {"OQTYZ019", "нет данных"},
    };
    for (const auto& [letters, text] : groups) {
        for (char letter : letters) {
            EXPECT_EQ(plant(letter), text) << letter;
        }
    }
    EXPECT_EQ(Captions(kMercedes, "WDB2010181").at("lblPlant4"), "нет данных");
}

TEST(MercedesTest, ShortAndLongTexts) {
    auto c = Captions(kMercedes, "");
    for (const auto& [label, caption] : c) {
        // The two raw pieces become empty strings on an empty text, while captions that come from
        // a lookup show the no-data text.
        const bool piece = label == "lblCode4" || label == "lblNumber4";
        EXPECT_EQ(caption, piece ? "" : "нет данных") << label;
    }

    c = Captions(kMercedes, "WDB");
    EXPECT_EQ(c.at("lblCountry4"), "\"WDB\" = Даймлер Бенц");
    EXPECT_EQ(c.at("lblCode4"), "");
    EXPECT_EQ(c.at("lblPlant4"), "нет данных");
    EXPECT_EQ(ModelBlock(c), kNoModel);
    EXPECT_EQ(c.at("lblNumber4"), "");

    // The serial window is 12 to 17: a text that ends at 14 yields the three characters present,
    // and anything after 17 is ignored.
    EXPECT_EQ(Captions(kMercedes, "WDB2010181A123").at("lblNumber4"), "123");
    EXPECT_EQ(Captions(kMercedes, "WDB2010181A1234567890").at("lblNumber4"), "123456");

    // Cut back to ten characters: the plant and serial go, the model stays.
    c = Captions(kMercedes, "WDB2010181");
    EXPECT_EQ(c.at("lblPlant4"), "нет данных");
    EXPECT_EQ(c.at("lblNumber4"), "");
    EXPECT_EQ(ModelBlock(c), Block("190", "190 E 1.8", "W201", "B", "4", "c 1990 по 1993"));
}

// The rows themselves: what every row must satisfy, whichever code it is.
TEST(MercedesTableTest, KeysAreDistinctSixDigitCodesAtFourToNine) {
    const auto rules = ModelRules();
    // An exact count, so adding or removing a row has to be matched here.
    EXPECT_EQ(rules.size(), 122u);
    // All keys share one window and are distinct, so at most one row can match a text and the
    // order of the rows does not matter. The set stores views into the rules and copies no text.
    std::set<std::string_view> keys;
    for (const ModelRule& rule : rules) {
        const std::string_view key = rule.first.key;
        EXPECT_EQ(rule.first.window.start, 4) << key;
        EXPECT_EQ(rule.first.window.length, 6) << key;
        EXPECT_EQ(key.size(), 6u) << key;
        EXPECT_EQ(key.find_first_not_of("0123456789"), std::string_view::npos) << key;
        // A second window of length 0 means that the row has no second condition; the six digits
        // alone decide.
        EXPECT_EQ(rule.second.window.length, 0) << key;
        EXPECT_TRUE(keys.insert(key).second) << "code twice: " << key;
    }
}

TEST(MercedesTableTest, TextsOfEveryRow) {
    const std::set<std::string_view> models = {
        "190", "C-Klasse", "200-280", "200-500", "E-Klasse", "S-Klasse", "S-Klasse Coupe", "SL"};
    const BlockWidths widths = {16, 23, 7, 0, 0, 0};
    // Group 1 is the first year and group 3 the last. The tail is optional, so an open range such
    // as "c 1993" matches with group 3 unset.
    const std::regex years("c (\\d{4})( \u043F\u043E (\\d{4}))?");
    // A diesel type names it: "D", "TD" or "Turbo D" as a word.
    const std::regex diesel_type("(^|.* )T?D( .*|$)");
    for (const ModelRule& rule : ModelRules()) {
        const std::string_view code = rule.first.key;
        SCOPED_TRACE(std::string(code));
        const auto& [model, type, chassis, fuel, doors, years_text] = rule.texts;

        EXPECT_TRUE(models.contains(model)) << model;
        EXPECT_EQ(rule.widths, widths);
        // Only the first three texts have a width. The count is taken on the rendered caption, in
        // code points and not bytes, and the stored text must not end in a blank, so the filling
        // comes from the width alone. "E 300 T Turbo D 4-Matic" has exactly 23 characters and gets
        // none.
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string shown = Render(Caption::Of(rule.texts[i], rule.widths[i]));
            EXPECT_EQ(CodePoints(shown), widths[i]) << '"' << shown << '"';
            EXPECT_FALSE(rule.texts[i].ends_with(' ')) << rule.texts[i];
        }

        // The chassis: W or R, the first three digits of the code, and T (estate) or C (coupe).
        const std::regex chassis_form("[WR]" + std::string(code.substr(0, 3)) + "[TC]?");
        EXPECT_TRUE(std::regex_match(std::string(chassis), chassis_form)) << chassis;
        // Doors follow from the chassis: R107 and W124C give 2, W124T gives 5, plain W201 gives 4.
        // Code 124186 is the one exception by key: its chassis is W124 without a T, yet it has
        // five doors.
        const bool two_doors = chassis.starts_with('R') || chassis.ends_with('C');
        const bool estate = chassis.ends_with('T') || code == "124186";
        EXPECT_EQ(doors, std::string_view(two_doors ? "2" : estate ? "5" : "4")) << chassis;

        // The diesels: a 1 or a 3 in the fourth digit of the code, and named in the type.
        const bool diesel = code[3] == '1' || code[3] == '3';
        EXPECT_EQ(fuel, std::string_view(diesel ? "D" : "B")) << type;
        EXPECT_EQ(std::regex_match(std::string(type), diesel_type), diesel) << type;

        // A named string is needed because the match results keep iterators into it, and they are
        // read after the match.
        const std::string y(years_text);
        std::smatch m;
        // ASSERT and not EXPECT: the years below are converted from the groups, which hold nothing
        // after a failed match. The price is that the remaining rows are not checked.
        ASSERT_TRUE(std::regex_match(y, m, years)) << y;
        if (m[3].matched) {
            EXPECT_LE(std::stoi(m[1]), std::stoi(m[3])) << y;
        }
    }
}

}  // namespace
}  // namespace vin
