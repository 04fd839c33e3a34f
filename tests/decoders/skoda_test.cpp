/*
 * Checks what the Skoda page shows for whole, altered and shortened VIN texts. Captions decodes
 * each text and returns the captions by label name; the model tests compare six of them as one
 * block, the others look at the manufacturer, year, plant or serial alone. Each test builds its
 * own map, so the tests do not depend on one another.
 */
#include <gtest/gtest.h>

#include "pages.h"
#include "support.h"

namespace vin {
namespace {

using test::Captions;

const std::vector<std::string> kNoModel(6, "нет данных");

// Suffix 6 selects this page's labels, as in lblModel6; the order of the six captions is fixed by
// ModelBlockOf.
std::vector<std::string> ModelBlock(const std::map<std::string, std::string>& c) {
    return test::ModelBlockOf(c, "6");
}

// Counted from 1: TMB at 1 to 3, the model key ADA200 at 4 to 9, the year N at 10, the plant 4 at
// 11, the serial at 12 to 17.
TEST(SkodaTest, DecodesAFullVin) {
    const auto c = Captions(kSkoda, "TMBADA200N4123456");
    EXPECT_EQ(c.at("lblIndex6"), "\"TMB\" = Шкода Млада Болеслав");
    EXPECT_EQ(c.at("lblPlant6"), "Млада Болеслав");
    EXPECT_EQ(c.at("lblYear6"), "\"N\" = 1992");
    EXPECT_EQ(c.at("lblNumber6"), "123456");
    EXPECT_EQ(
        ModelBlock(c),
        (std::vector<std::string>{"Favorit", "Favorit 136", "781", "B", "5", "с 1989 по 1993"}));
}

using test::ModelCase;

class SkodaModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(SkodaModelTest, ModelBlock) {
    EXPECT_EQ(ModelBlock(Captions(kSkoda, GetParam().text)), GetParam().block);
}

// The model key is compared as a whole at positions 4 to 9, so nine characters are enough and one
// wrong character loses the block. A leading blank is not skipped: the window then reads BADA20
// instead of ADA200.
INSTANTIATE_TEST_SUITE_P(
    Rules, SkodaModelTest,
    ::testing::Values(ModelCase{"ADA300",
                                "TMBADA300N4123456",
                                {"Favorit", "Favorit 136", "781", "B", "5", "с 1990 по 1993"}},
                      ModelCase{"CEA200",
                                "TMBCEA200P5123456",
                                {"Forman", "Forman L", "785", "B", "5", "с 1992 по 1993"}},
                      ModelCase{"CEA300_nine_characters",
                                "TMBCEA300",
                                {"Forman", "Forman LS", "785", "B", "5", "с 1990 по 1993"}},
                      ModelCase{"first_character_off", "TMBBDA200N4123456", kNoModel},
                      ModelCase{"fourth_character_off", "TMBADA100N4123456", kNoModel},
                      ModelCase{"last_character_off", "TMBADA201N4123456", kNoModel},
                      ModelCase{"key_cut_short", "TMBADA20", kNoModel},
                      ModelCase{"shifted_by_a_leading_blank", " TMBADA200N4123456", kNoModel}),
    [](const auto& info) { return info.param.name; });

// Unlike the manufacturer and the year, the plant caption has no quoted key in front. The eleventh
// character decides: 4 and 5 are plants, 6 and A are not, and the last text has only ten.
TEST(SkodaTest, PlantShowsTheTextAlone) {
    const struct {
        const char* text;
        const char* caption;
    } cases[] = {
        {"TMBADA200N4123456", "Млада Болеслав"},
        {"TMBADA200N5123456", "Красины"},
        {"TMBADA200N6123456", "нет данных"},
        {"TMBADA200NA123456", "нет данных"},
        {"TMBADA200N", "нет данных"},
    };
    for (const auto& [text, caption] : cases) {
        EXPECT_EQ(Captions(kSkoda, text).at("lblPlant6"), caption) << text;
    }
}

// Three characters suffice, and all three must match; two of them are not accepted as a partial
// match.
TEST(SkodaTest, WorldManufacturer) {
    EXPECT_EQ(Captions(kSkoda, "TMB").at("lblIndex6"), "\"TMB\" = Шкода Млада Болеслав");
    EXPECT_EQ(Captions(kSkoda, "TMC").at("lblIndex6"), "нет данных");
    EXPECT_EQ(Captions(kSkoda, "TM").at("lblIndex6"), "нет данных");
}

// Nine characters end just before the year at 10, so the model decodes while year and plant show
// no data.
TEST(SkodaTest, ShortTexts) {
    auto c = Captions(kSkoda, "TMBADA200");
    EXPECT_EQ(c.at("lblYear6"), "нет данных");
    EXPECT_EQ(c.at("lblPlant6"), "нет данных");
    EXPECT_EQ(c.at("lblNumber6"), "");
    EXPECT_EQ(c.at("lblModel6"), "Favorit");

    c = Captions(kSkoda, "");
    for (const auto& [label, caption] : c) {
        EXPECT_EQ(caption, label == "lblNumber6" ? "" : "нет данных") << label;
    }
}

}  // namespace
}  // namespace vin
