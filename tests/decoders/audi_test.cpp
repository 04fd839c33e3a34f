/*
 * Checks how the kAudi page turns a VIN, whole or partial, into captions keyed by label name. Each
 * test passes text through Captions and compares single captions or the six-entry model block,
 * which ModelBlock extracts from the same map. Model rules run as a parameterized table, while the
 * plain tests cover country, make, year, plant and serial number. The tests share only constants,
 * so they can run in any order.
 */
#include <gtest/gtest.h>

#include "pages.h"
#include "support.h"

namespace vin {
namespace {

using test::Captions;

// Six entries match the size of a model block, so a VIN without a model must show the placeholder
// in every row, not an empty list.
const std::vector<std::string> kNoModel(6, "нет данных");

std::vector<std::string> ModelBlock(const std::map<std::string, std::string>& c) {
    return test::ModelBlockOf(c, "");
}

TEST(AudiTest, DecodesAFullVin) {
    const auto c = Captions(kAudi, "WAUZZZ44ZMN012345");
    EXPECT_EQ(c.at("lblCountry"), "\"W\" = ФРГ");
    EXPECT_EQ(c.at("lblCode"), "\"AU\" = AUDI");
    EXPECT_EQ(c.at("lblYear"), "\"M\" = 1991");
    EXPECT_EQ(c.at("lblPlant"), "\"N\" = Неккар-Зульм (ФРГ)");
    EXPECT_EQ(c.at("lblNumber"), "012345");
    // The last row is the model's production range, not the VIN's year: letter M gives 1991 above,
    // yet the range here ends in 1990.
    EXPECT_EQ(
        ModelBlock(c),
        (std::vector<std::string>{"100", "100, 200, Avant", "44", "B", "5", "с 1988 по 1990"}));
}

using test::ModelCase;

class AudiModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(AudiModelTest, ModelBlock) {
    EXPECT_EQ(ModelBlock(Captions(kAudi, GetParam().text)), GetParam().block);
}

// The two C4 cases differ only in the eleventh character, A or N, which proves that the plant
// affects the model rows. With a leading blank, characters seven and eight become "Z4" instead of
// "44", so no model matches. Case names become gtest test names, so they must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, AudiModelTest,
    ::testing::Values(
        ModelCase{"code_81", "WAUZZZ81ZEA", {"80", "80,90", "81", "B", "2", "с 1981 по 1986"}},
        ModelCase{"code_85",
                  "WAUZZZ85ZEA",
                  {"Coupe", "Coupe, Quattro", "855", "B", "2", "с 1979 по 1991"}},
        ModelCase{"code_8C", "WAUZZZ8CZ", {"Cabrio", "Cabriolet", "89", "B", "2", "с 1991"}},
        ModelCase{"ten_characters", "WAUZZZ8AZN", {"80", "80,90", "89", "B", "2", "с 1990"}},
        ModelCase{"code_44_plant_A",
                  "WAUZZZ44ZKA012345",
                  {"100", "100, 200, V8", "44", "D", "5", "с 1983 по 1988"}},
        ModelCase{"code_44_plant_K", "WAUZZZ44ZMK012345", kNoModel},
        ModelCase{"code_44_without_plant", "WAUZZZ44ZM", kNoModel},
        ModelCase{"code_C4_plant_A", "WAUZZZC4ZMA", {"100", "100", "C4", "D", "4", "с 1991"}},
        ModelCase{"code_C4_plant_N", "WAUZZZC4ZMN", {"100", "100 Avant", "C4", "B", "4", "с 1990"}},
        ModelCase{"code_D2", "WAUZZZD2ZMA", {"V8", "V8", "D11", "B", "4", "с 1991"}},
        ModelCase{"half_a_model_code", "WAUZZZ8", kNoModel},
        ModelCase{"code_shifted_by_a_leading_blank", " WAUZZZ44ZMN012345", kNoModel},
        ModelCase{"lower_case_is_not_upper_cased_here", "WAUZZZ8aZN", kNoModel}),
    [](const auto& info) { return info.param.name; });

// K is a known plant but has no model rule for code 44, so one caption is filled while the block
// stays empty of data.
TEST(AudiTest, PlantLetterKDecodesWithoutAModel) {
    const auto c = Captions(kAudi, "WAUZZZ44ZMK012345");
    EXPECT_EQ(c.at("lblPlant"), "\"K\" = Оснабрюк (ФРГ)");
    EXPECT_EQ(ModelBlock(c), kNoModel);
}

TEST(AudiTest, ShortTexts) {
    // Ten characters end at the year letter N, leaving no plant. A missing number gives an empty
    // caption, not the placeholder.
    auto c = Captions(kAudi, "WAUZZZ8AZN");
    EXPECT_EQ(c.at("lblYear"), "\"N\" = 1992");
    EXPECT_EQ(c.at("lblPlant"), "нет данных");
    EXPECT_EQ(c.at("lblNumber"), "");

    c = Captions(kAudi, "W");
    EXPECT_EQ(c.at("lblCountry"), "\"W\" = ФРГ");
    for (const char* label : {"lblCode", "lblYear", "lblPlant", "lblModel", "lblYears"}) {
        EXPECT_EQ(c.at(label), "нет данных") << label;
    }
    EXPECT_EQ(c.at("lblNumber"), "");

    c = Captions(kAudi, "");
    // Looping over the returned map also covers labels that no other test names.
    for (const auto& [label, caption] : c) {
        EXPECT_EQ(caption, label == "lblNumber" ? "" : "нет данных") << label;
    }
}

// Positions count from 1: the 21-character text loses its last four digits, and the 15-character
// one yields just the four it has.
TEST(AudiTest, LongTextShowsOnlyPositionsTwelveToSeventeen) {
    EXPECT_EQ(Captions(kAudi, "WAUZZZ44ZMN0123456789").at("lblNumber"), "012345");
    EXPECT_EQ(Captions(kAudi, "WAUZZZ44ZMN0123").at("lblNumber"), "0123");
}

TEST(AudiTest, MakeCodeAndPlants) {
    EXPECT_EQ(Captions(kAudi, "WAC").at("lblCode"), "\"AC\" = AUDI (RS2)");
    EXPECT_EQ(Captions(kAudi, "WAX").at("lblCode"), "нет данных");
    EXPECT_EQ(Captions(kAudi, "XAU").at("lblCountry"), "нет данных");
    EXPECT_EQ(Captions(kAudi, "WAUZZZ44ZMY").at("lblPlant"),
              "\"Y\" = Баселона, Памплона (Испания)");
    EXPECT_EQ(Captions(kAudi, "WAUZZZ44ZMG").at("lblPlant"), "\"G\" = Грац (Австрия)");
    for (const char* text : {"WAUZZZ44ZMF", "WAUZZZ44ZMX", "WAUZZZ44ZM1", "WAUZZZ44ZMU"}) {
        EXPECT_EQ(Captions(kAudi, text).at("lblPlant"), "нет данных") << text;
    }
}

}  // namespace
}  // namespace vin
