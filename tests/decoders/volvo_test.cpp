/*
 * Checks the Volvo page from two sides. One group of tests decodes whole or shortened texts
 * through Captions and compares the captions shown; the other walks the rule table itself and
 * holds its rows to common rules for keys, widths, type codes, doors, fuel and years. The first
 * group shows that a code reaches the right labels, the second that a row without a sample of its
 * own is still well formed. Expected blocks are built by Block, which pads texts the way the page
 * does.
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
    return test::ModelBlockOf(c, "8");
}

// Builds the expected model block in label order. The first three texts are filled with blanks to
// the page's column widths, so "740" becomes "740" and two blanks; fuel, doors and years are
// compared as given.
std::vector<std::string> Block(const char* model, const char* type, const char* type_code,
                               const char* fuel, const char* doors, const char* years) {
    return {Padded(model, 5), Padded(type, 31), Padded(type_code, 5), fuel, doors, years};
}

// The table tests read the page's own rules through here, so they check the same rows that the
// decoding tests use.
std::span<const ModelRule> ModelRules() {
    return test::ModelRulesOf(kVolvo);
}

TEST(VolvoTest, DecodesAFullVin) {
    const auto c = Captions(kVolvo, "YV1744752L1123456");
    EXPECT_EQ(c.at("lblCountry8"), "\"YV1\"");
    EXPECT_EQ(c.at("lblYear8"), "\"L\" = 1990");
    EXPECT_EQ(c.at("lblNumber8"), "123456");
    EXPECT_EQ(ModelBlock(c),
              Block("740", "740 GL TD Intercooler", "744", "D", "4", "c 1987 по 1990"));
    // The padding is part of the caption. These two literals spell it out, so that a mistake in
    // Padded could not hide the same mistake in the page.
    EXPECT_EQ(c.at("lblModel8"), "740  ");
    EXPECT_EQ(c.at("lblCodePlant8"), "744  ");
    // Position 11 is not read.
    EXPECT_EQ(Captions(kVolvo, "YV1744752LZ123456"), c);
}

using test::ModelCase;

// Each case goes through the whole page, so a failure can come from the table row, from the place
// the code is read at or from the padding.
class VolvoModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(VolvoModelTest, ModelBlock) {
    EXPECT_EQ(ModelBlock(Captions(kVolvo, GetParam().text)), GetParam().block);
}

// A few codes of every model, as the page shows them.
INSTANTIATE_TEST_SUITE_P(
    Codes, VolvoModelTest,
    ::testing::Values(
        ModelCase{"345723_340_diesel",
                  "YV1345723K1123456",
                  Block("340", "340 GL", "345", "D", "5", "c 1985 по 1991")},
        ModelCase{"343521_340",
                  "YV1343521E1123456",
                  Block("340", "340 DL", "343", "B", "3", "c 1984 по 1985")},
        ModelCase{"344233_type_code_of_a_345",
                  "YV1344233H1123456",
                  Block("360", "360 GL", "345", "B", "5", "c 1986 по 1989")},
        ModelCase{"345283_nine_characters",
                  "YV1345283",
                  Block("360", "360 GLT", "345", "B", "5", "c 1986 по 1989")},
        ModelCase{"245743_240_estate",
                  "YV1245743L1123456",
                  Block("240", "240 GL D Break", "245", "D", "5", "c 1987 по 1991")},
        ModelCase{"KX063E_440",
                  "XLBKX063EM",
                  Block("440", "440 Turbo", "KX", "B", "5", "c 1988 по 1993")},
        ModelCase{"KX145E_440",
                  "XLBKX145EM1123456",
                  Block("440", "440 GLT Aut.", "KX", "B", "5", "c 1988 по 1993")},
        ModelCase{"LX183E_460",
                  "XLBLX183EN1123456",
                  Block("460", "460 SE", "LX", "B", "4", "c 1992 по 1993")},
        ModelCase{"EX063E_first_year_only",
                  "XLBEX063EJ1123456",
                  Block("480", "480 Turbo", "EX", "B", "3", "c 1987")},
        ModelCase{"745752_740_estate",
                  "YV1745752L1123456",
                  Block("740", "740 GL TD Intercooler Break", "745", "D", "5", "c 1987 по 1990")},
        ModelCase{"764687_760",
                  "YV1764687F1123456",
                  Block("760", "760 GLE Aut.", "764", "B", "4", "c 1983 по 1986")},
        ModelCase{"765752_760_estate",
                  "YV1765752L1123456",
                  Block("760", "760 Turbo D Intercooler Break", "765", "D", "5", "c 1987 по 1990")},
        ModelCase{"LS5506_850",
                  "YV1LS5506N1123456",
                  Block("850", "850 2.5 Aut.", "LS", "B", "4", "c 1992")},
        ModelCase{"945872_estate_keeps_944",
                  "YV1945872M1123456",
                  Block("940", "940 Turbo Intercooler Break", "944", "B", "5", "c 1990 по 1993")},
        ModelCase{"944773_940_diesel",
                  "YV1944773M1123456",
                  Block("940", "940 2.4 GLD", "944", "D", "4", "c 1990 по 1993")},
        ModelCase{"964872_Intecooler",
                  "YV1964872M1123456",
                  Block("960", "960 Turbo Intecooler", "964", "B", "4", "c 1990 по 1993")},
        ModelCase{
            "965252_type_fills_its_width",
            "YV1965252M1123456",
            Block("960", "960 Turbo 16V Intercooler Break", "964", "B", "5", "c 1990 по 1993")},
        ModelCase{"code_in_no_table", "YV1ZZ123ZM1123456", kNoModel},
        ModelCase{"eight_characters", "YV174475", kNoModel},
        ModelCase{"four_characters", "YV17", kNoModel},
        ModelCase{"code_shifted_by_a_leading_blank", " YV1744752L1123456", kNoModel},
        ModelCase{"lower_case_is_not_upper_cased_here", "XLBkx063EM", kNoModel}),
    [](const auto& info) { return info.param.name; });

TEST(VolvoTest, WorldManufacturerIsTheQuotedCode) {
    EXPECT_EQ(Captions(kVolvo, "XLBKX063EM").at("lblCountry8"), "\"XLB\"");
    EXPECT_EQ(Captions(kVolvo, "XLDKX063EM").at("lblCountry8"), "\"XLD\"");
    // An unknown maker code blanks its own caption only. The three texts keep 744752 and L in
    // their usual places, so model and year must still be decoded.
    for (const char* text : {"YV2744752L1123456", "XLC744752L1123456", "YV 744752L1123456"}) {
        const auto c = Captions(kVolvo, text);
        EXPECT_EQ(c.at("lblCountry8"), "нет данных") << text;
        EXPECT_EQ(c.at("lblYear8"), "\"L\" = 1990") << text;
        EXPECT_EQ(c.at("lblType8"), Padded("740 GL TD Intercooler", 31)) << text;
    }
    // Two characters are fewer than a maker code needs, even though they begin a known one.
    EXPECT_EQ(Captions(kVolvo, "YV").at("lblCountry8"), "нет данных");
}

TEST(VolvoTest, ModelYear) {
    // The texts here end at the year letter in position 10, so they also show that nothing after
    // it is needed to find the year.
    EXPECT_EQ(Captions(kVolvo, "YV1744752A").at("lblYear8"), "\"A\" = 1980");
    EXPECT_EQ(Captions(kVolvo, "YV1744752Y").at("lblYear8"), "\"Y\" = 2000");
    // These characters stand for no model year on the page. They are tried one by one, so a
    // failure names the one that was accepted.
    for (char letter : std::string("IOQUZ09")) {
        std::string text = "YV1744752";
        text.push_back(letter);
        EXPECT_EQ(Captions(kVolvo, text).at("lblYear8"), "нет данных") << letter;
    }
}

TEST(VolvoTest, ShortAndLongTexts) {
    auto c = Captions(kVolvo, "");
    // The serial is blank when there is nothing to show; the other labels fall back to the no-data
    // text.
    for (const auto& [label, caption] : c) {
        EXPECT_EQ(caption, label == "lblNumber8" ? "" : "нет данных") << label;
    }

    c = Captions(kVolvo, "YV1");
    EXPECT_EQ(c.at("lblCountry8"), "\"YV1\"");
    EXPECT_EQ(c.at("lblYear8"), "нет данных");
    EXPECT_EQ(ModelBlock(c), kNoModel);
    EXPECT_EQ(c.at("lblNumber8"), "");

    // The serial starts at position 12, after the skipped eleventh character. A short one is shown
    // as far as it goes, here 123, and a long one is cut after six characters.
    EXPECT_EQ(Captions(kVolvo, "YV1744752L1123").at("lblNumber8"), "123");
    EXPECT_EQ(Captions(kVolvo, "YV1744752L11234567890").at("lblNumber8"), "123456");

    // Cut back to nine characters: the year and serial go, the model stays.
    c = Captions(kVolvo, "YV1744752");
    EXPECT_EQ(c.at("lblYear8"), "нет данных");
    EXPECT_EQ(c.at("lblNumber8"), "");
    EXPECT_EQ(ModelBlock(c),
              Block("740", "740 GL TD Intercooler", "744", "D", "4", "c 1987 по 1990"));
}

// The rows themselves: what every row must satisfy, whichever code it is.
TEST(VolvoTableTest, KeysAreDistinctSixCharacterCodesAtFourToNine) {
    const auto rules = ModelRules();
    // The row count is pinned, so a row lost or added by accident is noticed; a deliberate change
    // to the table must update it.
    EXPECT_EQ(rules.size(), 84u);
    std::set<std::string_view> keys;
    for (const ModelRule& rule : rules) {
        const std::string_view key = rule.first.key;
        // Positions count from one: in YV1744752L the window of six from position 4 holds 744752.
        EXPECT_EQ(rule.first.window.start, 4) << key;
        EXPECT_EQ(rule.first.window.length, 6) << key;
        EXPECT_EQ(key.size(), 6u) << key;
        // The second condition has an empty window, so a row is chosen by its six-character key
        // alone.
        EXPECT_EQ(rule.second.window.length, 0) << key;
        // insert reports false in its second member when the key is already in the set, which
        // would mean two rows competing for one code.
        EXPECT_TRUE(keys.insert(key).second) << "code twice: " << key;
    }
}

TEST(VolvoTableTest, TextsOfEveryRow) {
    const std::set<std::string_view> models = {
        "340", "360", "240", "440", "460", "480", "740", "760", "850", "940", "960"};
    // Widths in the order of the six texts: model, type and type code are padded, and the zeros
    // belong to the texts that Block leaves unpadded.
    const BlockWidths widths = {5, 31, 5, 0, 0, 0};
    // Accepts a single year such as "c 1987" or a range. Group 2 is the optional tail and group 3
    // its end year; the escapes spell the Cyrillic word between the years.
    const std::regex years("c (\\d{4})( \u043F\u043E (\\d{4}))?");
    // Remembers the doors of the first row seen for each lettered type code, as the reference for
    // the later rows.
    std::map<std::string_view, std::string_view> doors_of_family;
    for (const ModelRule& rule : ModelRules()) {
        const std::string_view code = rule.first.key;
        SCOPED_TRACE(std::string(code));
        const auto& [model, type, type_code, fuel, doors, years_text] = rule.texts;

        EXPECT_TRUE(models.contains(model)) << model;
        EXPECT_TRUE(type.starts_with(model)) << type;
        EXPECT_EQ(rule.widths, widths);
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string shown = Render(Caption::Of(rule.texts[i], rule.widths[i]));
            // Counted in code points, not bytes. A text longer than its column fails here as well:
            // the longest type, "960 Turbo 16V Intercooler Break", fills the 31 exactly.
            EXPECT_EQ(CodePoints(shown), widths[i]) << '"' << shown << '"';
            // Blanks at the end of a table text would vanish among the padding, so they are looked
            // for in the unpadded text.
            EXPECT_FALSE(rule.texts[i].ends_with(' ')) << rule.texts[i];
        }

        // The type code begins the code (two letters or three digits); the estates 945 and 965
        // keep the code of their saloons, and 344233 is shown as a 345.
        const bool digits = code[0] >= '0' && code[0] <= '9';
        // Takes 744 from 744752 and KX from KX063E.
        std::string expected_type_code(code.substr(0, digits ? 3 : 2));
        if (expected_type_code == "945" || expected_type_code == "965") {
            // Turns 945 into 944 and 965 into 964.
            expected_type_code[2] = '4';
        }
        if (code == "344233") {
            expected_type_code = "345";
        }
        EXPECT_EQ(type_code, expected_type_code);
        // The third digit of a numeric code is the number of doors, but for 344233; a lettered
        // family is one body, so all its codes have the same doors.
        if (digits) {
            EXPECT_EQ(doors, code == "344233" ? "5" : code.substr(2, 1));
        } else {
            // emplace inserts only when the type code is new and otherwise returns the stored
            // entry, so the first row compares with itself and the later ones with it.
            EXPECT_EQ(doors, doors_of_family.emplace(type_code, doors).first->second) << type_code;
        }
        EXPECT_TRUE(doors == "3" || doors == "4" || doors == "5") << doors;

        // The engine digit, the fourth character, is 7 on the diesels alone.
        EXPECT_EQ(fuel, std::string_view(code[3] == '7' ? "D" : "B")) << type;

        // The match results keep iterators into the string, so it needs a named std::string that
        // lives as long as they are read.
        const std::string y(years_text);
        std::smatch m;
        // ASSERT leaves the whole test at once, because the groups read below mean nothing without
        // a match.
        ASSERT_TRUE(std::regex_match(y, m, years)) << y;
        if (m[3].matched) {
            // Equal years are allowed; only a range that runs backwards fails.
            EXPECT_LE(std::stoi(m[1]), std::stoi(m[3])) << y;
        }
    }
}

}  // namespace
}  // namespace vin
