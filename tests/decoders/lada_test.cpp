/*
 * Runs the Lada page end to end: a VIN text goes into Captions, and the map of label to caption
 * that comes back is compared with literal texts. Characters 4 to 7 and the engine character at 8
 * decide the model, so the parameterized test crosses model codes with engine characters and looks
 * the expected texts up in kRuleTexts by rule number. The other tests cover codes without a rule
 * and texts that are short, long or shifted.
 */
#include <gtest/gtest.h>

#include <array>

#include "pages.h"
#include "support.h"

namespace vin {
namespace {

using test::Captions;

const std::vector<std::string> kNoModel(6, "нет данных");

std::vector<std::string> ModelBlock(const std::map<std::string, std::string>& c) {
    return test::ModelBlockOf(c, "3");
}

TEST(LadaTest, DecodesAFullVin) {
    const auto c = Captions(kLada, "XTA21083ZK1234567");
    // The plant caption depends on the prefix: XTA gives no data, while the same VIN body behind
    // VAZ names the plant.
    EXPECT_EQ(c.at("lblPlant3"), "нет данных");
    EXPECT_EQ(c.at("lblCode3"), "2108");
    EXPECT_EQ(c.at("lblYear3"), "\"K\" = 1989");
    EXPECT_EQ(c.at("lblNumber3"), "1234567");
    EXPECT_EQ(c.at("lblCountry3"), "Россия");
    EXPECT_EQ(ModelBlock(c),
              (std::vector<std::string>{"Samara", "Samara 1.5", "VAZ 2108", "B", "3", "с 1987"}));

    EXPECT_EQ(Captions(kLada, "VAZ21083ZK1234567").at("lblPlant3"),
              "\"VAZ\" = Волжский Автомобильный завод");
}

// What each model rule writes, by its number.
const std::map<int, std::vector<std::string>> kRuleTexts = {
    {1, {"2104", "2104 1.3", "VAZ 2104", "B", "5", "с 1985"}},
    {2, {"2104", "2104 1.5", "VAZ 2104", "B", "5", "с 1985"}},
    {3, {"2105", "2105 1.3", "VAZ 2105", "B", "4", "с 1981"}},
    {4, {"2105", "2105 1.5", "VAZ 2105", "B", "4", "с 1985"}},
    {5, {"2107", "2107 1.5", "VAZ 2107", "B", "4", "с 1983"}},
    {6, {"Samara", "Samara 1.3", "VAZ 2108", "B", "3", "с 1986"}},
    {7, {"Samara", "Samara 1.3", "VAZ 2109", "B", "5", "с 1988"}},
    {8, {"Samara", "Samara 1.1", "VAZ 2108", "B", "3", "с 1988"}},
    {9, {"Samara", "Samara 1.1", "VAZ 2109", "B", "5", "с 1988"}},
    {10, {"Samara", "Samara 1.5", "VAZ 2108", "B", "3", "с 1987"}},
    {11, {"Samara", "Samara 1.5", "VAZ 2109", "B", "5", "с 1988"}},
    {12, {"Forma", "Forma 1.3, 1.5", "VAZ 21099", "B", "4", "с 1992"}},
    {13, {"Niva", "Niva 1.5", "VAZ 2121", "B", "3", "с 1976"}},
};

// The rule that decides for a model code, by the engine character at 8.
struct EngineCase {
    // Characters 4 to 7 of the VIN. The four numbers after it are keys into kRuleTexts: for 2109
    // they are 9, 11, 12 and 7, so a 9 at position 8 turns VAZ 2109 into VAZ 21099.
    const char* code;
    int with_1;
    int with_3;
    int with_9;
    int otherwise;  // any other character, or none
};

class LadaEngineTest : public ::testing::TestWithParam<EngineCase> {};

TEST_P(LadaEngineTest, LaterRuleWithTheEngineDecides) {
    const EngineCase& c = GetParam();
    const std::string vin = std::string("VAZ") + c.code;
    // The prefix has seven characters, so the first one appended lands on position 8. The last
    // text ends at 7 and must fall to the same rule as an unlisted engine character.
    const std::array<std::pair<std::string, int>, 6> cases = {{
        {vin + "1ZK1234567", c.with_1},
        {vin + "3ZK1234567", c.with_3},
        {vin + "9ZK1234567", c.with_9},
        {vin + "0ZK1234567", c.otherwise},
        {vin + "ZZK1234567", c.otherwise},
        {vin, c.otherwise},
    }};
    for (const auto& [text, rule] : cases) {
        EXPECT_EQ(ModelBlock(Captions(kLada, text)), kRuleTexts.at(rule))
            << text << " should give rule " << rule;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LadaEngineTest,
    ::testing::Values(EngineCase{"2104", 1, 2, 1, 1}, EngineCase{"2105", 3, 4, 3, 3},
                      EngineCase{"2107", 5, 5, 5, 5}, EngineCase{"2108", 8, 10, 6, 6},
                      EngineCase{"2109", 9, 11, 12, 7}, EngineCase{"2121", 13, 13, 13, 13}),
    [](const auto& info) { return std::string(info.param.code); });

TEST(LadaTest, ModelCodesInNoRule) {
    // 2101 and 2106 are complete codes without a rule, VAZ210 stops one character short, and the
    // leading blank shifts the text so that 4 to 7 reads Z210.
    for (const char* text : {"VAZ21013ZK1234567", "VAZ21063ZK1234567", "VAZ210", " VAZ21083", ""}) {
        EXPECT_EQ(ModelBlock(Captions(kLada, text)), kNoModel) << text;
    }
}

TEST(LadaTest, ShortTextsAndRawPieces) {
    auto c = Captions(kLada, "VAZ210");
    EXPECT_EQ(c.at("lblPlant3"), "\"VAZ\" = Волжский Автомобильный завод");
    EXPECT_EQ(c.at("lblCode3"), "210");
    EXPECT_EQ(c.at("lblNumber3"), "");
    EXPECT_EQ(c.at("lblYear3"), "нет данных");
    EXPECT_EQ(c.at("lblCountry3"), "Россия");

    c = Captions(kLada, "VAZ21083ZK12");
    EXPECT_EQ(c.at("lblNumber3"), "12");
    EXPECT_EQ(Captions(kLada, "VAZ21083ZK123456789").at("lblNumber3"), "1234567");
    EXPECT_EQ(Captions(kLada, "VAZ210834").at("lblCode3"), "2108");

    c = Captions(kLada, "");
    for (const auto& [label, caption] : c) {
        // The country caption does not depend on the text. Code and number are raw pieces, empty
        // when there is nothing to cut; the remaining labels fall back to the no-data text.
        const std::string expected = label == "lblCountry3"                         ? "Россия"
                                     : label == "lblCode3" || label == "lblNumber3" ? ""
                                                                                    : "нет данных";
        EXPECT_EQ(caption, expected) << label;
    }
}

}  // namespace
}  // namespace vin
