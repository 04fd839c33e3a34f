/*
 * Decodes texts through the Toyota page, whose table keeps its model, type and maker code filled
 * with blanks to a fixed width. Captions returns what the labels show, and the expected rows are
 * padded in the same way before they are compared as a block. Further tests tell the letter O from
 * the digit 0 in the keys, cut the serial at both ends, and inspect the model rules directly
 * instead of through a decoded text.
 */
#include <gtest/gtest.h>

#include "model_rules.h"
#include "pages.h"
#include "support.h"

namespace vin {
namespace {

using test::Captions;
using test::Padded;

const std::vector<std::string> kNoModel(6, "нет данных");

// Suffix 10 selects this page's labels, such as lblModel10.
std::vector<std::string> ModelBlock(const std::map<std::string, std::string>& c) {
    return test::ModelBlockOf(c, "10");
}

// A row of the table: model blank-filled to 8, type to 40, maker code to 4.
std::vector<std::string> Row(const char* model, const char* type, const char* code,
                             const char* fuel, const char* doors, const char* years) {
    // The blanks are part of the caption: "EP8" has to become "EP8 " to match. Padded counts code
    // points and leaves a text that is already wide enough as it is; fuel, doors and years are not
    // padded.
    return {Padded(model, 8), Padded(type, 40), Padded(code, 4), fuel, doors, years};
}

// Counted from 1: JT1 at 1 to 3, the model key 52EP82 at 4 to 9, and an eight-character serial
// from 10, X included.
TEST(ToyotaTest, DecodesAFullVin) {
    const auto c = Captions(kToyota, "JT152EP82X0123456");
    EXPECT_EQ(c.at("lblCountry10"), "\"JT1\"");
    EXPECT_EQ(c.at("lblNumber10"), "X0123456");
    EXPECT_EQ(
        ModelBlock(c),
        (std::vector<std::string>{
            "Starlet ", "Starlet 1.3 Xli Aut.                    ", "EP8 ", "B", "3", "c 1990"}));
}

using test::ModelCase;

class ToyotaModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ToyotaModelTest, ModelBlock) {
    EXPECT_EQ(ModelBlock(Captions(kToyota, GetParam().text)), GetParam().block);
}

// Rows copied by hand, and the edges of the model key window.
INSTANTIATE_TEST_SUITE_P(
    Rules, ToyotaModelTest,
    ::testing::Values(
        ModelCase{"longest_type_64JA80",
                  "JT164JA80X0123456",
                  Row("Supra", "Supra 3.0 Twin Turbo Sportsroof Aut.", "A8", "B", "2", "c 1993")},
        ModelCase{"letter_O_LOCT17",
                  "JT1LOCT17",
                  Row("Carina", "Carina 2.0 XL D", "T17", "D", "5", "c 1988 по 1992")},
        ModelCase{"digit_zero_in_place_of_O", "JT1L0CT17", kNoModel},
        ModelCase{"digits_zero_63SW20",
                  "JT163SW20",
                  Row("MR2", "MR2 2.0 Gti T-Bar", "W2", "B", "2", "c 1990 по 1993")},
        ModelCase{"letter_O_in_place_of_zero", "JT163SW2O", kNoModel},
        ModelCase{"E10_64AEA1",
                  "JT164AEA1",
                  Row("Corolla", "Corolla 1.6 Gli Liftback Aut.", "E10", "B", "5", "c 1992")},
        ModelCase{"unknown_key", "JT152EP83X0123456", kNoModel},
        ModelCase{"half_a_key", "JT152EP8", kNoModel},
        ModelCase{"shifted_by_a_leading_blank", " JT152EP82X0123456", kNoModel},
        ModelCase{"empty", "", kNoModel}),
    [](const auto& info) { return info.param.name; });

// In these keys the second character is the letter O: each decodes, and none does with the
// digit 0 in its place.
class ToyotaLetterOTest : public ::testing::TestWithParam<const char*> {};

// ASSERT stops here if a key without the letter O is listed, because swapping in the digit would
// then test nothing. The first half only asks that some model is found; the second wants the whole
// block empty of data.
TEST_P(ToyotaLetterOTest, LetterDecodesDigitDoesNot) {
    std::string key = GetParam();
    ASSERT_EQ(key[1], 'O');
    EXPECT_NE(Captions(kToyota, "JT1" + key).at("lblModel10"), "нет данных");
    key[1] = '0';
    EXPECT_EQ(ModelBlock(Captions(kToyota, "JT1" + key)), kNoModel);
}

// With no name generator given, gtest numbers these cases 0 to 13, so inserting a key shifts the
// later names.
INSTANTIATE_TEST_SUITE_P(Keys, ToyotaLetterOTest,
                         ::testing::Values("HOEE90", "LOEE90", "EOAE92", "LOAE92", "EOAE95",
                                           "WOAE95", "GOAE92", "EOCE90", "EOAT17", "EOST17",
                                           "LOST17", "LOCT17", "LOST16", "KOST16"));

// The manufacturer and the model are matched apart: JT2 loses the first label and keeps the
// second. The serial starts at 10 and stops after eight characters, so X01234567890 shows as
// X0123456.
TEST(ToyotaTest, ManufacturerAndSerial) {
    EXPECT_EQ(Captions(kToyota, "JT1").at("lblCountry10"), "\"JT1\"");
    auto c = Captions(kToyota, "JT252EP82X0123456");
    EXPECT_EQ(c.at("lblCountry10"), "нет данных");
    EXPECT_EQ(c.at("lblModel10"), "Starlet ") << "the model does not depend on it";

    c = Captions(kToyota, "JT152EP82");
    EXPECT_EQ(c.at("lblNumber10"), "");
    EXPECT_EQ(c.at("lblModel10"), "Starlet ");
    EXPECT_EQ(Captions(kToyota, "JT152EP82X01").at("lblNumber10"), "X01");
    EXPECT_EQ(Captions(kToyota, "JT152EP82X01234567890").at("lblNumber10"), "X0123456");
    for (const auto& [label, caption] : Captions(kToyota, "")) {
        EXPECT_EQ(caption, label == "lblNumber10" ? "" : "нет данных") << label;
    }
}

TEST(ToyotaTest, ModelRulesAreWellFormed) {
    const auto rules = test::ModelRulesOf(kToyota);
    // The exact count makes a lost or added row fail; ASSERT ends the test before the loop could
    // pass on an empty list.
    ASSERT_EQ(rules.size(), 29u);
    test::ExpectWellFormed(rules);
    for (const ModelRule& rule : rules) {
        // The start counts from 1: start 4 and length 6 cut 52EP82 out of JT152EP82.
        EXPECT_EQ(rule.first.window.start, 4) << rule.first.key;
        EXPECT_EQ(rule.first.window.length, 6) << rule.first.key;
    }
}

}  // namespace
}  // namespace vin
