/*
 * Decodes sample texts on the Volkswagen page and compares the captions, looked up by label name,
 * with the expected Russian texts. The tests start from Captions, which takes a page and a text;
 * the model tests pass its map on to ModelBlock, which gathers the six model captions into one
 * list. The tests share nothing but the no-data list and build their own texts, so their order
 * does not matter. Shortened texts show how many characters a caption needs.
 */
#include <gtest/gtest.h>

#include "pages.h"
#include "support.h"

namespace vin {
namespace {

using test::Captions;

// One no-data text for each of the six captions of a model block, so the length must follow the
// size of that block.
const std::vector<std::string> kNoModel(6, "нет данных");

std::vector<std::string> ModelBlock(const std::map<std::string, std::string>& c) {
    return test::ModelBlockOf(c, "7");
}

TEST(VolkswagenTest, DecodesAFullVin) {
    const auto c = Captions(kVolkswagen, "WVWZZZ1GZLW123456");
    EXPECT_EQ(c.at("lblIndex7"), "Легковые автомобили");
    EXPECT_EQ(c.at("lblYear7"), "\"L\" = 1990");
    EXPECT_EQ(c.at("lblPlant7"), "\"W\" = Вольфсбург (ФРГ)");
    EXPECT_EQ(c.at("lblNumber7"), "123456");
    EXPECT_EQ(ModelBlock(c),
              (std::vector<std::string>{"Jetta", "Jetta II", "19E", "B", "2", "с 1989 по 1991"}));
}

using test::ModelCase;

// The name of a ModelCase becomes the suffix of its test, so names must be unique within the suite
// and hold only letters, digits and underscores.
class VolkswagenModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(VolkswagenModelTest, ModelBlock) {
    EXPECT_EQ(ModelBlock(Captions(kVolkswagen, GetParam().text)), GetParam().block);
}

// An empty text in a rule leaves its label blank, not at the no-data text.
INSTANTIATE_TEST_SUITE_P(
    Rules, VolkswagenModelTest,
    ::testing::Values(
        ModelCase{
            "code_86", "WVWZZZ86ZEW", {"Polo", "Steiheck", "87C", "B", "3", "с 1981 по 1986"}},
        ModelCase{
            "code_6N_without_maker_code", "WVWZZZ6NZRW", {"Polo", "Polo", "", "B", "2", "с 1994"}},
        ModelCase{"code_16",
                  "WVWZZZ16ZEW",
                  {"Jetta", "Jetta I, II", "15, 19", "D", "2", "с 1981 по 1989"}},
        ModelCase{"code_53_without_fuel_and_doors",
                  "WVWZZZ53ZJW",
                  {"Scirocco", "Scirocco II", "53B", "", "", "с 1981 по 1992"}},
        ModelCase{"code_50_maker_code_ends_in_letter_I",
                  "WVWZZZ50ZLW",
                  {"Corrado", "Corrado", "53I", "", "", "с 1989"}},
        ModelCase{"code_33_maker_code_ends_in_letter_I",
                  "WVWZZZ33ZLW",
                  {"Passat", "Passat", "35I", "", "", "с 1988 по 1993"}},
        ModelCase{"code_3A", "WVWZZZ3AZPW", {"Passat", "Passat", "35I", "", "", "с 1993"}},
        ModelCase{"code_in_no_rule", "WVWZZZ99ZLW", kNoModel},
        ModelCase{"half_a_model_code", "WVWZZZ1", kNoModel}, ModelCase{"empty_text", "", kNoModel}),
    [](const auto& info) { return info.param.name; });

TEST(VolkswagenTest, PlantTableIsAudisWithTaroAndTheLongerGraz) {
    const struct {
        char plant;
        const char* caption;
    } cases[] = {
        {'9', "\"9\" = Таро (бывш. Япония)"},
        {'G', "\"G\" = Штейер Даймлер Пух, Грац (Австрия)"},
        {'A', "\"A\" = Ингольштадт (ФРГ)"},
        {'Y', "\"Y\" = Баселона, Памплона (Испания)"},
        {'Z', "\"Z\" = Цуффенхаузен (ФРГ)"},
        {'F', "нет данных"},
        {'8', "нет данных"},
    };
    for (const auto& [plant, caption] : cases) {
        std::string text = "WVWZZZ1GZLW123456";
        // Index 10 is the eleventh character, so only the plant changes; the model code 1G and the
        // year letter L stay as they are.
        text[10] = plant;
        EXPECT_EQ(Captions(kVolkswagen, text).at("lblPlant7"), caption) << text;
    }
    // Ten characters end at the year letter, which leaves no plant character to look up.
    EXPECT_EQ(Captions(kVolkswagen, "WVWZZZ1GZL").at("lblPlant7"), "нет данных");
    // Audi's table keeps its own shorter text for G and has no entry for 9, so the Volkswagen
    // entries must not show up there.
    EXPECT_EQ(Captions(kAudi, "WAUZZZ44ZMG").at("lblPlant"), "\"G\" = Грац (Австрия)");
    EXPECT_EQ(Captions(kAudi, "WAUZZZ44ZM9").at("lblPlant"), "нет данных");
}

// The code must match the first three characters exactly: two are too few, and a leading blank
// shifts WVW out of place because it is not trimmed.
TEST(VolkswagenTest, WorldManufacturerShowsTheTextAlone) {
    const struct {
        const char* text;
        const char* caption;
    } cases[] = {
        {"WVW", "Легковые автомобили"},
        {"WV2", "Микроавтобусы"},
        {"WV1", "Малотоннажные грузовые авто."},
        {"1VW", "Фольксваген оф Америка"},
        {"3VW", "Фольксваген де Мексика"},
        {"WVX", "нет данных"},
        {"WV", "нет данных"},
        {" WVW", "нет данных"},
    };
    for (const auto& [text, caption] : cases) {
        EXPECT_EQ(Captions(kVolkswagen, text).at("lblIndex7"), caption) << text;
    }
}

TEST(VolkswagenTest, ShortTexts) {
    // Nine characters still hold the model code 1G at positions 7 and 8, so the model is found
    // without a year, plant or serial.
    auto c = Captions(kVolkswagen, "WVWZZZ1GZ");
    EXPECT_EQ(c.at("lblYear7"), "нет данных");
    EXPECT_EQ(c.at("lblPlant7"), "нет данных");
    EXPECT_EQ(c.at("lblNumber7"), "");
    EXPECT_EQ(c.at("lblModel7"), "Jetta");

    // The serial is the six characters from position 12 on; the eighteenth character is dropped.
    EXPECT_EQ(Captions(kVolkswagen, "WVWZZZ1GZLW1234567").at("lblNumber7"), "123456");

    c = Captions(kVolkswagen, "");
    for (const auto& [label, caption] : c) {
        EXPECT_EQ(caption, label == "lblNumber7" ? "" : "нет данных") << label;
    }
}

}  // namespace
}  // namespace vin
