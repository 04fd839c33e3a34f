/*
 * Decodes an Opel number from fixed positions: manufacturer at 1-3, model code at 8-9, plant at 11
 * and serial number from 12, with the year taken through a window and letter table defined
 * elsewhere. The model rules form two groups, two-character codes and then keys of eight
 * characters from the start of the number, joined in that order because a later match replaces an
 * earlier one. Only the code group is blank-filled. The steps write to labels found by name in the
 * row table, and the Page object at the end ties rows, steps and note together.
 */
#include <array>
#include <cstddef>
#include <span>

#include "pages.h"

namespace vin {

namespace {

// The second name in braces is for the code behind a text. The plant row has none because its
// entries are Plain and show the text alone, while the manufacturer row has both, as its entries
// are Keyed. A switch between Plain and Keyed therefore concerns the row as well as the table.
constexpr Row kRows[] = {
    {"Модель :", "lblModel9", {"model"}, kNoData, true},
    {"Тип :", "lblType9", {"type"}, kNoData, true},
    {"Код изготовителя :", "lblCodePlant9", {"maker_code"}},
    {"Тип топлива :", "lblFuel9", {"fuel"}},
    {"Количество дверей :", "lblDoors9", {"doors"}},
    {"Год выпуска :", "lblYear9", {"model_year", "model_year_code"}},
    {"Мировой индекс изготовителя :",
     "lblCountry9",
     {"world_manufacturer", "world_manufacturer_code"}},
    {"Годы выпуска модели :", "lblYears9", {"production_years"}},
    {"Сборочный завод :", "lblPlant9", {"plant"}},
    {"Текущий номер изделия :", "lblNumber9", {"serial_number"}},
};

// Looks up the row by label name, which keeps the steps independent of the row order. A label
// renamed in kRows has to be renamed in kSteps too.
constexpr LabelIndex L(std::string_view name) {
    return IndexOf(kRows, name);
}

// World manufacturer at 1-3 (WOL with the letter O).
constexpr Entry kManufacturers[] = {
    Keyed("WOL", "Адам Опель"),
    Keyed("VSX", "завод фирмы GM"),
};

// Assembly plant at 11, shown as the text alone.
constexpr Entry kPlants[] = {
    Plain("1", "Рюссельхайм (ФРГ)"),
    Plain("2", "Бохум (ФРГ)"),
    Plain("3", "Азамбуйя (Португалия)"),
    Plain("4", "Сарагоса (Испания)"),
    Plain("5", "Антверпен (Бельгия), завод I"),
    Plain("6", "Антверпен (Бельгия), завод II"),
    Plain("7", "Лутон (Великобритания)"),
    Plain("8", "Эльесмере (Португалия)"),
    Plain("9", "Усикаупунки"),
    Plain("A", "Азамбуйя (Португалия)"),
    Plain("B", "Бертоне, Турин (Италия)"),
    Plain("C", "Айзенах (ФРГ)"),
    Plain("E", "Эльесмере (Португалия)"),
    Plain("H", "Хеллас"),
    Plain("T", "Данстейбл"),
    Plain("V", "Лутон (Великобритания)"),
    Plain("Z", "Измир (Турция)"),
};

// Model code at 8-9; model and type blank-filled to 11 and 27 characters.
// clang-format off
constexpr auto kCodes = BlankFilled(std::to_array<ModelRule>({
    {At(8, "91"), {}, {"Corsa A", "Corsa A TR/LS", "A", "B", "2", "c 1983 по 1987"}},
    {At(8, "92"), {}, {"Corsa A", "Corsa A TR Luxus/GL", "A", "B", "2", "c 1983 по 1987"}},
    {At(8, "93"), {}, {"Corsa A", "Corsa A LS", "A", "B", "3", "c 1985 по 1987"}},
    {At(8, "94"), {}, {"Corsa A", "Corsa A Luxus/GL", "A", "B", "3", "c 1983 по 1990"}},
    {At(8, "96"), {}, {"Corsa A", "Corsa A LS", "A", "B", "4", "c 1985 по 1987"}},
    {At(8, "97"), {}, {"Corsa A", "Corsa A GL", "A", "B", "4", "c 1985 по 1987"}},
    {At(8, "98"), {}, {"Corsa A", "Corsa A LS", "A", "B", "5", "c 1985 по 1987"}},
    {At(8, "99"), {}, {"Corsa A", "Corsa A GL", "A", "B", "5", "c 1985 по 1990"}},
    {At(8, "33"), {}, {"Kadett E", "Kadett E LS", "E", "B", "3", "c 1984 по 1991"}},
    {At(8, "34"), {}, {"Kadett E", "Kadett E LS", "E", "B", "5", "c 1984 по 1991"}},
    {At(8, "43"), {}, {"Kadett E", "Kadett E Luxus/GL", "E", "B", "3", "c 1984 по 1990"}},
    {At(8, "44"), {}, {"Kadett E", "Kadett E Luxus/GL", "E", "B", "5", "c 1984 по 1990"}},
    {At(8, "49"), {}, {"Kadett E", "Kadett E Cabrio", "E", "B", "2", "c 1987 по 1993"}},
    {At(8, "35"), {}, {"Kadett E", "Kadett E Caravan LS", "E", "B", "3", "c 1984 по 1991"}},
    {At(8, "36"), {}, {"Kadett E", "Kadett E Caravan LS", "E", "B", "5", "c 1984 по 1991"}},
    {At(8, "45"), {}, {"Kadett E", "Kadett E Caravan Luxus/GL", "E", "B", "3", "c 1984 по 1986"}},
    {At(8, "46"), {}, {"Kadett E", "Kadett E Caravan Luxus/GL", "E", "B", "5", "c 1984 по 1990"}},
    {At(8, "38"), {}, {"Kadett E", "Kadett E Combo", "E", "B", "3", "c 1986 по 1991"}},
    {At(8, "81"), {}, {"Ascona C", "Ascona C LS", "C", "B", "2", "c 1984 по 1988"}},
    {At(8, "84"), {}, {"Ascona C", "Ascona C LS", "C", "B", "5", "c 1984 по 1988"}},
    {At(8, "86"), {}, {"Ascona C", "Ascona C LS", "C", "B", "4", "c 1984 по 1988"}},
    {At(8, "88"), {}, {"Ascona C", "Ascona C Luxus/GL", "C", "B", "2", "c 1981 по 1986"}},
    {At(8, "53"), {}, {"Manta B", "Manta B CC GT", "B", "B", "2", "c 1983 по 1987"}},
    {At(8, "18"), {}, {"Record E", "Record E Luxus/GL", "E", "B", "4", "c 1982 по 1986"}},
    {At(8, "64"), {}, {"Record E", "Record E Caravan", "E", "B", "3", "c 1982 по 1984"}},
    {At(8, "65"), {}, {"Record E", "Record E Lieferwagen", "E", "B", "3", "c 1978 по 1986"}},
    {At(8, "17"), {}, {"Omega A", "Omega A 2.0", "A", "B", "4", "c 1986"}},
    {At(8, "19"), {}, {"Omega A", "Omega A 3.0", "A", "B", "4", "c 1987"}},
    {At(8, "58"), {}, {"Manta B", "Manta B GT", "B", "B", "2", "c 1983 по 1987"}},
    {At(8, "87"), {}, {"Vectra", "Vectra", "A", "B", "4", "c 1988"}},
    {At(8, "89"), {}, {"Vectra", "Vectra", "A", "B", "5", "c 1989"}},
    {At(8, "16"), {}, {"Omega A", "Omega A 1.8", "A", "B", "4", "c 1986 по 1989"}},
    {At(8, "66"), {}, {"Omega A", "Omega A 1.8 Caravan", "A", "B", "5", "c 1986 по 1989"}},
    {At(8, "67"), {}, {"Omega A", "Omega A 2.3D Caravan", "A", "D", "5", "c 1986"}},
}), {11, 27});

// Rules on the first eight characters (and the ninth), after the codes and over them; their
// texts stand as they are. The Corsa B GSi rule is the narrower one, so it comes later.
constexpr auto kLongKeys = std::to_array<ModelRule>({
    {At(1, "VSX00007"), {}, {"Corsa B", "Corsa B", "", "B, D", "3, 5", "c 1993"}},
    {At(1, "VSX00007"), At(9, "3"), {"Corsa B", "Corsa B GSi", "", "B", "3", "c 1993"}},
    {At(1, "WOL00002"), {}, {"Omega B", "Omega B", "", "B, D", "4, 5", "c 1994"}},
});
// clang-format on

constexpr auto kModels = Joined(kCodes, kLongKeys);

// ModelBlock gets the codes before the long keys. A number starting VSX00007 with 3 at position 9
// matches both Corsa B rules, and the later one makes it the GSi with 3 doors; with another
// character there, the general rule stands. No code starts with 7 or 2, the characters the long
// keys require at position 8, so at present no number matches both groups. A new code starting
// with either could be overwritten by a long key. The "9" given to ModelBlockLabels is the ending
// of the label names in kRows.
constexpr Step kSteps[] = {
    ResetAndOverwrite(L("lblCountry9"), {1, 3}, kManufacturers),
    EitherOr(L("lblYear9"), kModelYearWindow, kModelYearLetters),
    EitherOr(L("lblPlant9"), {11, 1}, kPlants),
    RawPiece(L("lblNumber9"), {12, 6}),
    ModelBlock(ModelBlockLabels(kRows, "9"), kModels),
};

// The empty line makes two paragraphs in NoteParagraphs. The blank after "Omega" does no harm
// there: lines are trimmed before they are joined, so a single blank remains between the words.
constexpr char kNote[] =
    "У моделей Record E и Senator идентификационный номер выбит\r"
    "справа сверху на моторном щите.\r"
    "\r"
    "У моделей Corsa A, Kadett D-E, Ascona C, Vectra и Omega \r"
    "идентификационный номер находится на полу рядом с правым\r"
    "передним сидением.";

}  // namespace

// Designated initializers must follow the order in which Page declares its members; those left
// out, such as the control names that the Mercedes page sets, keep their defaults.
const Page kOpel = {
    .name = "opel",
    .tab = "Opel",
    .heading = "Расшифровка VIN-номера Opel",
    .rows = kRows,
    .separator = 6,
    .note = kNote,
    .steps = kSteps,
};

}  // namespace vin
