/*
 * Checks the Nissan page, whose model keys differ in length and position, so one text can match
 * several rules and the later rule wins. The parameterized cases decode VIN texts through Captions
 * and cover overlapping keys, the edges of the windows and sample rows of the tables. The last
 * tests read the rules directly: they find every pair of rules with different windows that can
 * match the same text and compare the pairs with a fixed list. That list and the order of the
 * rules must change together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "model_rules.h"
#include "pages.h"
#include "support.h"

namespace vin {
namespace {

using test::Captions;
using test::Padded;

const std::vector<std::string> kNoModel(6, "нет данных");

std::vector<std::string> ModelBlock(const std::map<std::string, std::string>& c) {
    return test::ModelBlockOf(c, "11");
}

// A row of a blank-filled table: model to 8, type to 27 (or `type_width`), chassis code to 4.
std::vector<std::string> Filled(const char* model, const char* type, const char* chassis,
                                const char* fuel, const char* doors, const char* years,
                                std::size_t type_width = 27) {
    // The width of the type is a parameter because the rows are not uniform: the plain SAN13 row
    // fills it to 29, RSAN13 to 27. Rows of the tables without filling are written as plain lists
    // in the cases.
    return {Padded(model, 8), Padded(type, type_width), Padded(chassis, 4), fuel, doors, years};
}

TEST(NissanTest, DecodesAFullVin) {
    const auto c = Captions(kNissan, "SJNFUAN13U0123456");
    EXPECT_EQ(c.at("lblCountry11"), "\"SJN\"");
    EXPECT_EQ(c.at("lblCode11"), "\"U\" = Европа");
    // The region letter is at 10 and the serial at 12 to 17, so the 0 at position 11 appears in
    // neither caption.
    EXPECT_EQ(c.at("lblNumber11"), "123456");
    EXPECT_EQ(ModelBlock(c),
              (std::vector<std::string>{
                  "Sunny   ", "Sunny 1.4 SLX              ", "N13 ", "B", "5", "c 1989 по 1991"}));
}

using test::ModelCase;

class NissanModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(NissanModelTest, ModelBlock) {
    EXPECT_EQ(ModelBlock(Captions(kNissan, GetParam().text)), GetParam().block);
}

// Where keys of different windows overlap, the longer, later key decides.
INSTANTIATE_TEST_SUITE_P(
    Overlaps, NissanModelTest,
    ::testing::Values(
        ModelCase{"FUAN13_over_UAN13",
                  "SJNFUAN13U0123456",
                  Filled("Sunny", "Sunny 1.4 SLX", "N13", "B", "5", "c 1989 по 1991")},
        ModelCase{"UAN13_alone",
                  "SJNBUAN13U0123456",
                  Filled("Sunny", "Sunny 1.4 SLX", "N13", "B", "4", "c 1989 по 1991")},
        ModelCase{"RGAN13_over_GAN13",
                  "SJNRGAN13",
                  Filled("Sunny", "Sunny 1.6i SLX", "N13", "B", "3", "c 1989 по 1991")},
        ModelCase{"FGAN13_over_GAN13",
                  "SJNFGAN13",
                  Filled("Sunny", "Sunny 1.6i SLX", "N13", "B", "5", "c 1989 по 1991")},
        ModelCase{"GAN13_alone",
                  "SJNXGAN13",
                  Filled("Sunny", "Sunny 1.6 SLX", "N13", "B", "4", "c 1986 по 1991")},
        ModelCase{"SAN13_alone_is_29_wide",
                  "SJNXSAN13U",
                  Filled("Sunny", "Sunny 1.7 D SLX", "N13", "D", "4", "c 1986 по 1991", 29)},
        ModelCase{"RSAN13_over_SAN13_is_27_wide",
                  "SJNRSAN13",
                  Filled("Sunny", "Sunny 1.7 D SLX", "N13", "D", "3", "c 1986 по 1989")},
        ModelCase{"FSAN13_over_SAN13",
                  "SJNFSAN13",
                  Filled("Sunny", "Sunny 1.7 D SLX", "N13", "D", "5", "c 1986 по 1991")},
        ModelCase{"PT12_over_T12",
                  "JN1AAPT12",
                  {"Bluebird", "Bluebird 1.8 Turbo", "T12", "B", "4, 5", "c 1986 по 1989"}},
        ModelCase{"T12_alone",
                  "JN1AAXT12",
                  {"Bluebird", "Bluebird 1.6 SLX", "T12", "B", "4, 5", "c 1986 по 1989"}},
        ModelCase{"ST72_over_T72",
                  "JN1AAST72",
                  {"Bluebird", "Bluebird 2.0 D SLX", "T72", "D", "4, 5", "c 1989 по 1990"}},
        ModelCase{"HOM11_over_OM11",
                  "SJNAAHOM11",
                  {"Prairie", "Prairie 2.4 PRO SLX", "M11", "B", "5", "c 1992"}},
        ModelCase{"OM11_alone",
                  "SJNAAAOM11",
                  {"Prairie", "Prairie 2.0 PRO SLX", "M11", "B", "5", "c 1989 по 1992"}},
        ModelCase{"HNM11",
                  "SJNAAHNM11",
                  {"Prairie", "Prairie 2.4 PRO 4x4 SLX", "M11", "B", "5", "c 1992"}}),
    [](const auto& info) { return info.param.name; });

// A window counts only if the text reaches its end. SJNAAHOM1 has nine characters, so the window 6
// to 10 holds just HOM1 and the rule for HOM11 must not match, whereas SJNFAAK11 is also nine long
// and exactly fills 4 to 9. With a leading blank, 4 to 9 reads NFAAK1, which is no key.
INSTANTIATE_TEST_SUITE_P(
    Windows, NissanModelTest,
    ::testing::Values(ModelCase{"nine_characters_fill_the_window_to_9",
                                "SJNFAAK11",
                                Filled("Micra", "Micra 1000", "K11", "B", "5", "c 1993")},
                      ModelCase{"window_6_to_10_past_a_nine_character_text", "SJNAAHOM1", kNoModel},
                      ModelCase{"window_7_to_10_past_a_nine_character_text", "SJNAAAON1", kNoModel},
                      ModelCase{"window_6_to_9_at_its_end",
                                "SJNAAHJ30",
                                {"Maxima", "Maxima 3.0 V6", "J30", "B", "4", "c 1989"}},
                      ModelCase{"window_5_to_9_unpadded_table",
                                "SJNXRAS13",
                                {"200 SX", "200 SX 1.8 Turbo 16V", "S13", "B", "2", "c 1989"}},
                      ModelCase{"unknown_key", "SJNZAAK11", kNoModel},
                      ModelCase{"half_a_key", "SJNFAAK1", kNoModel},
                      ModelCase{"shifted_by_a_leading_blank", " SJNFAAK11U0123456", kNoModel},
                      ModelCase{"empty", "", kNoModel}),
    [](const auto& info) { return info.param.name; });

// One row of each table, copied by hand, through the whole page.
INSTANTIATE_TEST_SUITE_P(
    Tables, NissanModelTest,
    ::testing::Values(
        ModelCase{
            "micra_EBAK11", "SJNEBAK11", Filled("Micra", "Micra 1300", "K11", "B", "3", "c 1993")},
        ModelCase{
            "sunny_WGNB12",
            "SJNWGNB12",
            Filled("Sunny", "Sunny 1.7 SLX Traveller 4x4", "B12", "B", "5", "c 1987 по 1989")},
        ModelCase{"sunny_EGNN14",
                  "SJNEGNN14",
                  Filled("Sunny", "Sunny 2.0 Gti-R", "N14", "B", "3", "c 1991 по 1992")},
        ModelCase{
            "bluebird_WEU11",
            "SJNAWEU11",
            {"Bluebird", "Bluebird 2.0 D GL/SLX Traveller", "U11", "D", "5", "c 1986 по 1990"}},
        ModelCase{"primera_TDAW10",
                  "SJNTDAW10",
                  Filled("Primera", "Primera 2.0 D SLX Traveller", "W10", "D", "5", "c 1990")},
        ModelCase{"serena_ADAC23",
                  "SJNADAC23",
                  Filled("Serena", "Serena 2.0 D SLX", "C23", "D", "4", "c 1993")},
        ModelCase{"100_NX_HGAB13",
                  "SJNHGAB13",
                  Filled("100 NX", "100 NX 2.0 T-Roof", "B13", "B", "3", "c 1991")},
        ModelCase{"laurel_PJC32",
                  "SJNAPJC32",
                  {"Laurel", "Laurel 2.8 D SLX", "C32", "D", "4", "c 1987 по 1989"}}),
    [](const auto& info) { return info.param.name; });

TEST(NissanTest, ManufacturerRegionAndSerial) {
    const std::pair<const char*, const char*> codes[] = {
        {"SJNFAAK11U0123456", "\"SJN\""},
        {"JN1FAAK11U0123456", "\"JN1\""},
        {"VSKFAAK11U0123456", "\"VSK\""},
    };
    // The rest of the VIN is the same in all three texts, so only the manufacturer caption may
    // differ.
    for (const auto& [text, code] : codes) {
        const auto c = Captions(kNissan, text);
        EXPECT_EQ(c.at("lblCountry11"), code);
        EXPECT_EQ(c.at("lblModel11"), "Micra   ") << "the model does not depend on the code";
    }
    // An unlisted manufacturer code costs only its own caption; the type and the region are still
    // decoded.
    auto c = Captions(kNissan, "JN2FAAK11U0123456");
    EXPECT_EQ(c.at("lblCountry11"), "нет данных");
    EXPECT_EQ(c.at("lblType11"), Padded("Micra 1000", 27));
    EXPECT_EQ(c.at("lblCode11"), "\"U\" = Европа");

    EXPECT_EQ(Captions(kNissan, "SJNFAAK11E0123456").at("lblCode11"), "нет данных");
    // This model key occupies 6 to 10, so the tenth character is the final 1 of HOM11 and not a
    // region letter. The region therefore shows no data although the model is found.
    EXPECT_EQ(Captions(kNissan, "SJNAAHOM11").at("lblCode11"), "нет данных");
    EXPECT_EQ(Captions(kNissan, "SJNFAAK11").at("lblNumber11"), "");
    // Position 11 holds the 0 and is skipped, which leaves 123 from 12 to 14. A longer text is cut
    // after position 17.
    EXPECT_EQ(Captions(kNissan, "SJNFAAK11U0123").at("lblNumber11"), "123");
    EXPECT_EQ(Captions(kNissan, "SJNFAAK11U01234567890").at("lblNumber11"), "123456");

    c = Captions(kNissan, "");
    for (const auto& [label, caption] : c) {
        EXPECT_EQ(caption, label == "lblNumber11" ? "" : "нет данных") << label;
    }
}

TEST(NissanTest, ChangingAKeyCharacterClearsTheModel) {
    EXPECT_EQ(Captions(kNissan, "SJNFAAK11").at("lblModel11"), "Micra   ");
    // Only position 4 changes, from F to Z, so FAAK11 becomes ZAAK11 and no rule matches. The
    // manufacturer is read from 1 to 3 and stays.
    const auto c = Captions(kNissan, "SJNZAAK11");
    EXPECT_EQ(ModelBlock(c), kNoModel);
    EXPECT_EQ(c.at("lblCountry11"), "\"SJN\"");
}

TEST(NissanTest, ModelRulesAreWellFormed) {
    const auto rules = test::ModelRulesOf(kNissan);
    // ASSERT stops the test here if the count is off, before the checks of the single rules.
    ASSERT_EQ(rules.size(), 70u);
    test::ExpectWellFormed(rules);
    for (const ModelRule& rule : rules) {
        const Window w = rule.first.window;
        EXPECT_GE(w.start, 4) << rule.first.key;
        // The last position a window covers is start plus length minus 1: the five characters of
        // HOM11 from 6 end at 10. With the lower bound of 4, this keeps the manufacturer code out
        // of the model decision.
        EXPECT_LE(w.start + w.length - 1, 10) << rule.first.key;
        EXPECT_EQ(rule.second.window.length, 0) << rule.first.key;
    }
}

// Two rules can both match one text when their keys agree wherever their windows overlap.
bool CanMatchTogether(const Condition& a, const Condition& b) {
    // The shared positions run from the later start up to, but not including, the earlier end.
    // UAN13 at 5 and FUAN13 at 4 share 5 to 9 and agree there, so both can match; HNM11 at 6 and
    // OM11 at 7 already differ at 7, N against O. Windows that share no position give an empty
    // loop and true, since neither key restricts the other. Indexing relies on each key being as
    // long as its window, which ExpectWellFormed checks.
    const int from = std::max(a.window.start, b.window.start);
    const int to = std::min(a.window.start + a.window.length, b.window.start + b.window.length);
    for (int p = from; p < to; ++p) {
        if (a.key[p - a.window.start] != b.key[p - b.window.start]) {
            return false;
        }
    }
    return true;
}

TEST(NissanTest, OnlyTheKnownGroupsOverlapAndTheLongerKeyComesLater) {
    // Each pair is the shorter key, then the longer one that refines it, in the order they have in
    // the rules. T12, for instance, is the general rule at 7 to 9, and PT12, HT12 and ST12 refine
    // it with the character at 6.
    const std::set<std::pair<std::string_view, std::string_view>> expected = {
        {"UAN13", "FUAN13"},
        {"GAN13", "RGAN13"},
        {"GAN13", "FGAN13"},
        {"SAN13", "RSAN13"},
        {"SAN13", "FSAN13"},
        {"T12", "PT12"},
        {"T12", "HT12"},
        {"T12", "ST12"},
        {"T72", "PT72"},
        {"T72", "MT72"},
        {"T72", "HT72"},
        {"T72", "ST72"},
        {"OM11", "HOM11"},
    };
    const auto rules = test::ModelRulesOf(kNissan);
    std::set<std::pair<std::string_view, std::string_view>> found;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        // Starting at i + 1 visits each pair once and keeps the order of the rules, so "earlier"
        // and "later" really describe which rule comes first.
        for (std::size_t j = i + 1; j < rules.size(); ++j) {
            const Condition& earlier = rules[i].first;
            const Condition& later = rules[j].first;
            // Two keys on the same window can match one text only if they are equal, and
            // ExpectWellFormed already rejects that, so such pairs need no comparison.
            if (earlier.window.start == later.window.start &&
                earlier.window.length == later.window.length) {
                continue;
            }
            if (CanMatchTogether(earlier, later)) {
                // Because the later rule wins, the longer key has to come second. Were GAN13
                // placed after RGAN13, it would also match SJNRGAN13 and replace the three-door
                // row with the four-door one.
                EXPECT_GT(later.key.size(), earlier.key.size()) << earlier.key << " " << later.key;
                found.emplace(earlier.key, later.key);
            }
        }
    }
    // Equality works in both directions: a new overlap fails as an extra pair, and a removed or
    // reordered rule fails as a missing one.
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace vin
