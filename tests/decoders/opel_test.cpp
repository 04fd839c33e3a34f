/*
 * Checks the Opel page by decoding whole and partial numbers and comparing the captions, which
 * Captions returns keyed by label. The cases follow the positions of the number: manufacturer in 1
 * to 3, model code in 8 and 9, year in 10, plant in 11 and serial from 12 on. Six of the captions
 * form the model block, which a parameterized test compares as one list, once for the short codes
 * and once for keys of eight or nine characters. A last test checks the rule table itself.
 */
#include <gtest/gtest.h>

#include "model_rules.h"
#include "pages.h"
#include "support.h"

namespace vin {
namespace {

using test::Captions;
using test::Padded;

// The block expected when no model rule matches: all six captions fall back to the no-data text.
const std::vector<std::string> kNoModel(6, "нет данных");

// Picks the six model captions out of the decoded page in the order model, type, letter, fuel,
// doors, years. The "9" is the ending that this page's labels carry, as in lblYear9.
std::vector<std::string> ModelBlock(const std::map<std::string, std::string>& c) {
    return test::ModelBlockOf(c, "9");
}

// A row of the model-code table: model blank-filled to 11, type to 27.
std::vector<std::string> Code(const char* model, const char* type, const char* letter,
                              const char* fuel, const char* doors, const char* years) {
    return {Padded(model, 11), Padded(type, 27), letter, fuel, doors, years};
}

// These blocks are written out instead of built with Code, because Code would blank-fill the first
// two captions and the comparison is exact. The letter caption is an empty string here, not the
// no-data text.
const std::vector<std::string> kCorsaB = {"Corsa B", "Corsa B", "", "B, D", "3, 5", "c 1993"};
// Expected when "3" follows VSX00007 in position 9. The shorter key matches that text as well, so
// the longer one has to win.
const std::vector<std::string> kCorsaBGsi = {"Corsa B", "Corsa B GSi", "", "B", "3", "c 1993"};
const std::vector<std::string> kOmegaB = {"Omega B", "Omega B", "", "B, D", "4, 5", "c 1994"};

TEST(OpelTest, DecodesAFullVin) {
    // Traced by position: "WOL", then "ZZZ1", the model code "91" in 8 and 9, "K" in 10 for 1989,
    // "1" in 11 for the plant and "123456" as the serial.
    const auto c = Captions(kOpel, "WOLZZZ191K1123456");
    EXPECT_EQ(c.at("lblCountry9"), "\"WOL\" = Адам Опель");
    EXPECT_EQ(c.at("lblYear9"), "\"K\" = 1989");
    EXPECT_EQ(c.at("lblPlant9"), "Рюссельхайм (ФРГ)");
    EXPECT_EQ(c.at("lblNumber9"), "123456");
    EXPECT_EQ(ModelBlock(c),
              (std::vector<std::string>{
                  "Corsa A    ", "Corsa A TR/LS              ", "A", "B", "2", "c 1983 по 1987"}));
}

using test::ModelCase;

class OpelModelTest : public ::testing::TestWithParam<ModelCase> {};

// Runs for both groups of cases below. In the first, "WOLZZZ145" is long enough to find code 45,
// while "WOLZZZ19" ends at position 8 with half a code and must give no model.
TEST_P(OpelModelTest, ModelBlock) {
    EXPECT_EQ(ModelBlock(Captions(kOpel, GetParam().text)), GetParam().block);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, OpelModelTest,
    ::testing::Values(
        ModelCase{"code_67",
                  "WOLZZZ167K1123456",
                  Code("Omega A", "Omega A 2.3D Caravan", "A", "D", "5", "c 1986")},
        ModelCase{"code_45_longest_type",
                  "WOLZZZ145",
                  Code("Kadett E", "Kadett E Caravan Luxus/GL", "E", "B", "3", "c 1984 по 1986")},
        ModelCase{"code_89", "VSXZZZ189", Code("Vectra", "Vectra", "A", "B", "5", "c 1989")},
        ModelCase{"code_not_in_the_table", "WOLZZZ121K1123456", kNoModel},
        ModelCase{"half_a_code", "WOLZZZ19", kNoModel}, ModelCase{"empty", "", kNoModel}),
    [](const auto& info) { return info.param.name; });

// The rules on the first eight characters, after the table and not padded.
INSTANTIATE_TEST_SUITE_P(
    LongKeys, OpelModelTest,
    ::testing::Values(ModelCase{"VSX00007_alone", "VSX00007", kCorsaB},
                      ModelCase{"VSX00007_ninth_5", "VSX000075", kCorsaB},
                      ModelCase{"VSX00007_ninth_3_overrides", "VSX000073", kCorsaBGsi},
                      ModelCase{"VSX00007_ninth_3_full", "VSX000073K1123456", kCorsaBGsi},
                      ModelCase{"VSX00007_ninth_letter", "VSX00007S", kCorsaB},
                      ModelCase{"WOL00002", "WOL00002", kOmegaB},
                      ModelCase{"WOL00002_full", "WOL000023N2123456", kOmegaB},
                      ModelCase{"W0L00002_with_digit_zero", "W0L000023N2123456", kNoModel},
                      ModelCase{"VSX0000_seven_characters", "VSX0000", kNoModel},
                      ModelCase{"VSX00008", "VSX000083", kNoModel},
                      ModelCase{"VSX_with_letter_O", "VSXOOOO73", kNoModel}),
    [](const auto& info) { return info.param.name; });

TEST(OpelTest, WorldManufacturer) {
    EXPECT_EQ(Captions(kOpel, "WOL").at("lblCountry9"), "\"WOL\" = Адам Опель");
    // Here the second character is the digit zero; keys are compared exactly, so it does not pass
    // for the letter O.
    EXPECT_EQ(Captions(kOpel, "W0L").at("lblCountry9"), "нет данных");
    EXPECT_EQ(Captions(kOpel, "VSX").at("lblCountry9"), "\"VSX\" = завод фирмы GM");
    EXPECT_EQ(Captions(kOpel, "WO").at("lblCountry9"), "нет данных");
    // An unknown manufacturer blanks only its own caption.
    const auto c = Captions(kOpel, "XXXZZZ191K1123456");
    EXPECT_EQ(c.at("lblCountry9"), "нет данных");
    EXPECT_EQ(c.at("lblModel9"), Padded("Corsa A", 11)) << "the model does not depend on it";
}

TEST(OpelTest, ModelYear) {
    EXPECT_EQ(Captions(kOpel, "WOLZZZ191K").at("lblYear9"), "\"K\" = 1989");
    EXPECT_EQ(Captions(kOpel, "WOLZZZ191Y").at("lblYear9"), "\"Y\" = 2000");
    // Five letters that stand for no year on this page, a digit, and a text of nine characters
    // that ends just before the year position.
    for (const char* text : {"WOLZZZ191I",
                             "WOLZZZ191O",
                             "WOLZZZ191Q",
                             "WOLZZZ191U",
                             "WOLZZZ191Z",
                             "WOLZZZ1910",
                             "WOLZZZ191"}) {
        EXPECT_EQ(Captions(kOpel, text).at("lblYear9"), "нет данных") << text;
    }
}

TEST(OpelTest, PlantsShowTheirTextAlone) {
    // Pairs of a digit and a letter that must show the same plant.
    const std::pair<const char*, const char*> same[] = {{"3", "A"}, {"7", "V"}, {"8", "E"}};
    for (const auto& [digit, letter] : same) {
        const std::string a = Captions(kOpel, std::string("WOLZZZ191K") + digit).at("lblPlant9");
        const std::string b = Captions(kOpel, std::string("WOLZZZ191K") + letter).at("lblPlant9");
        EXPECT_EQ(a, b) << digit << " " << letter;
        // Without this check the comparison above would also hold if both characters were unknown
        // and gave the no-data text.
        EXPECT_NE(a, "нет данных") << digit;
    }
    EXPECT_EQ(Captions(kOpel, "WOLZZZ191K6").at("lblPlant9"), "Антверпен (Бельгия), завод II");
    EXPECT_EQ(Captions(kOpel, "WOLZZZ191KZ").at("lblPlant9"), "Измир (Турция)");
    // Three characters without a plant, then a text that stops before position 11.
    for (const char* text : {"WOLZZZ191K0", "WOLZZZ191KD", "WOLZZZ191KF", "WOLZZZ191K"}) {
        EXPECT_EQ(Captions(kOpel, text).at("lblPlant9"), "нет данных") << text;
    }
}

TEST(OpelTest, Serial) {
    // The serial is a raw piece of the text: nothing left gives an empty caption, two characters
    // give two, and whatever follows the sixth is cut off.
    EXPECT_EQ(Captions(kOpel, "WOLZZZ191K1").at("lblNumber9"), "");
    EXPECT_EQ(Captions(kOpel, "WOLZZZ191K112").at("lblNumber9"), "12");
    EXPECT_EQ(Captions(kOpel, "WOLZZZ191K11234567890").at("lblNumber9"), "123456");
    // With empty input the serial is the one label that shows an empty string; the others show the
    // no-data text.
    for (const auto& [label, caption] : Captions(kOpel, "")) {
        EXPECT_EQ(caption, label == "lblNumber9" ? "" : "нет данных") << label;
    }
}

TEST(OpelTest, ModelRulesAreWellFormed) {
    const auto rules = test::ModelRulesOf(kOpel);
    // Adding or removing a model rule means changing this number too. The assertion ends the test
    // first, so the rules are examined only when the count is right.
    ASSERT_EQ(rules.size(), 37u);
    test::ExpectWellFormed(rules);
}

}  // namespace
}  // namespace vin
