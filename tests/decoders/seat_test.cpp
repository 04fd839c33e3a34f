/*
 * Decodes VIN texts through the SEAT page and checks the captions that its labels then show.
 * Captions turns a text into a map from label name to caption; the model tests gather six of those
 * labels into one block, while the plant and the serial are read singly. Model rules are driven by
 * a table of named cases. No test leaves anything behind for another, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include "pages.h"
#include "support.h"

namespace vin {
namespace {

using test::Captions;

// A text without a matching model rule shows this caption in each of the six labels, so comparing
// the whole block also catches a single label that keeps a value.
const std::vector<std::string> kNoModel(6, "нет данных");

// The suffix ties the block to this page: "lblModel" and "5" give lblModel5. The lookup is by
// at(), so a label absent from the map throws instead of comparing as empty.
std::vector<std::string> ModelBlock(const std::map<std::string, std::string>& c) {
    return test::ModelBlockOf(c, "5");
}

// Counted from 1, the text holds 023A at 4 to 7, the engine 4 at 8, the plant D at 11 and the
// serial at 12 to 17.
TEST(SeatTest, DecodesAFullVin) {
    const auto c = Captions(kSeat, "VSS023A4ZKD123456");
    EXPECT_EQ(c.at("lblPlant5"), "\"D\" = Барселона");
    EXPECT_EQ(c.at("lblNumber5"), "123456");
    EXPECT_EQ(
        ModelBlock(c),
        (std::vector<std::string>{"Malaga", "Malaga 1.5", "023 A", "B", "4", "с 1985 по 1989"}));
}

using test::ModelCase;

class SeatModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(SeatModelTest, ModelBlock) {
    EXPECT_EQ(ModelBlock(Captions(kSeat, GetParam().text)), GetParam().block);
}

// VSS023A has a general rule and two later ones for the engine at 8, which override it; VSS024A
// and the Toledo 1LAAZ exist only together with their second character.
INSTANTIATE_TEST_SUITE_P(
    Rules, SeatModelTest,
    ::testing::Values(ModelCase{"fura",
                                "VSS025AZZKD123456",
                                {"Fura", "Fura", "025 A", "B", "3, 5", "с 1984 по 1986"}},
                      ModelCase{"seven_characters_are_enough",
                                "VSS021A",
                                {"Ibiza", "Ibiza", "021 A", "B, D", "3, 5", "с 1985 по 1993"}},
                      ModelCase{"malaga_engine_4",
                                "VSS023A4ZKD123456",
                                {"Malaga", "Malaga 1.5", "023 A", "B", "4", "с 1985 по 1989"}},
                      ModelCase{"malaga_engine_D",
                                "VSS023ADZKD123456",
                                {"Malaga", "Malaga 1.7 D", "023 A", "D", "4", "с 1985 по 1991"}},
                      ModelCase{"malaga_other_engine",
                                "VSS023A2ZKD123456",
                                {"Malaga", "Malaga 1.2", "023 A", "B", "4", "с 1985 по 1991"}},
                      ModelCase{"malaga_without_engine",
                                "VSS023A",
                                {"Malaga", "Malaga 1.2", "023 A", "B", "4", "с 1985 по 1991"}},
                      ModelCase{"malaga_i_engine_2",
                                "VSS024A2ZKD123456",
                                {"Malaga", "Malaga 1.5 i", "023 A", "B", "4", "с 1989 по 1991"}},
                      ModelCase{"malaga_i_other_engine", "VSS024A4ZKD123456", kNoModel},
                      ModelCase{"malaga_i_without_engine", "VSS024A", kNoModel},
                      ModelCase{"toledo_1LEZ2",
                                "VSSZZZ1LEZ2123456",
                                {"Toledo", "Toledo 1.6", "1L", "B", "4", "с 1991"}},
                      ModelCase{"toledo_1L2F3",
                                "VSSZZZ1L2F3123456",
                                {"Toledo", "Toledo 2.0 Aut.", "1L", "B", "4", "с 1991"}},
                      ModelCase{"toledo_1L1Y2",
                                "VSSZZZ1L1Y2123456",
                                {"Toledo", "Toledo 1.9 D", "1L", "D", "4", "с 1991"}},
                      ModelCase{"toledo_1LAAZ_variant_2",
                                "VSSZZZ1LAAZ2",
                                {"Toledo", "Toledo 1.9 TD", "1L", "D", "4", "с 1991"}},
                      ModelCase{"toledo_1LAAZ_variant_3", "VSSZZZ1LAAZ3", kNoModel},
                      ModelCase{"toledo_1LAAZ_without_variant", "VSSZZZ1LAAZ", kNoModel},
                      ModelCase{"toledo_key_cut_short", "VSSZZZ1LEZ", kNoModel},
                      ModelCase{"key_one_character_off", "VSS026A", kNoModel},
                      ModelCase{"empty_text", "", kNoModel}),
    [](const auto& info) { return info.param.name; });

// The texts differ only from the eleventh character on, where the plant is read. A has no plant,
// and VSS021AZZK ends after ten characters; both give the no-data caption.
TEST(SeatTest, Plants) {
    const struct {
        const char* text;
        const char* caption;
    } cases[] = {
        {"VSS021AZZKD123456", "\"D\" = Барселона"},
        {"VSS021AZZKR123456", "\"R\" = Мартотель"},
        {"VSS021AZZKY123456", "\"Y\" = Памплона"},
        {"VSS021AZZKA123456", "нет данных"},
        {"VSS021AZZK", "нет данных"},
    };
    for (const auto& [text, caption] : cases) {
        // The streamed text names the failing row, since the loop goes on after a failed EXPECT.
        EXPECT_EQ(Captions(kSeat, text).at("lblPlant5"), caption) << text;
    }
}

// The key 1LEZ2 fills positions 7 to 11, so its final 2 stands where a plant letter would. It
// names no plant, yet the model and the serial still decode.
TEST(SeatTest, ToledoKeyPutsItsLastCharacterWhereThePlantIs) {
    const auto c = Captions(kSeat, "VSSZZZ1LEZ2123456");
    EXPECT_EQ(c.at("lblPlant5"), "нет данных");
    EXPECT_EQ(c.at("lblModel5"), "Toledo");
    EXPECT_EQ(c.at("lblNumber5"), "123456");
}

// The serial takes at most six characters from position 12: none of a seven-character text, "12"
// of a thirteen-character one, and 123456 when seven digits follow the plant.
TEST(SeatTest, ShortTexts) {
    auto c = Captions(kSeat, "VSS021A");
    EXPECT_EQ(c.at("lblModel5"), "Ibiza");
    EXPECT_EQ(c.at("lblNumber5"), "");
    EXPECT_EQ(Captions(kSeat, "VSS021AZZKD12").at("lblNumber5"), "12");
    EXPECT_EQ(Captions(kSeat, "VSS021AZZKD1234567").at("lblNumber5"), "123456");

    c = Captions(kSeat, "");
    for (const auto& [label, caption] : c) {
        // A missing serial is an empty caption, unlike the other labels, which fall back to the
        // no-data text.
        EXPECT_EQ(caption, label == "lblNumber5" ? "" : "нет данных") << label;
    }
}

}  // namespace
}  // namespace vin
