/*
 * Describes the Toyota page as constant tables, gathered in kToyota. The manufacturer code is read
 * from positions 1 to 3, the model key from 4 to 9 and the serial number from 10 to 17, so the
 * three parts do not overlap. The model keys all differ, so at most one rule matches. The key
 * 52EP82 gives Starlet, whose model text of 7 characters is filled to 8 and whose type text of 20
 * is filled to 40; ModelLine() strips such blanks from the end again.
 */
#include <array>

#include "pages.h"

namespace vin {

namespace {

// The manufacturer row has an empty first field id and only a code id, in keeping with
// kManufacturers, which holds a quoted code and no name. Six of the rows correspond to the six
// texts of a model rule; the manufacturer and serial number rows have steps of their own.
constexpr Row kRows[] = {
    {"Модель :", "lblModel10", {"model"}, kNoData, true},
    {"Тип :", "lblType10", {"type"}, kNoData, true},
    {"Код изготовителя :", "lblCodePlant10", {"maker_code"}},
    {"Тип топлива :", "lblFuel10", {"fuel"}},
    {"Количество дверей :", "lblDoors10", {"doors"}},
    {"Мировой индекс производителя :", "lblCountry10", {{}, "world_manufacturer_code"}},
    {"Годы выпуска модели :", "lblYears10", {"production_years"}},
    {"Текущий номер изделия :", "lblNumber10", {"serial_number"}},
};

// Used in the initializer of the constexpr kSteps, so the search runs during compilation and costs
// nothing while the user types. The name must include the page's ending: "lblNumber10", not
// "lblNumber".
constexpr LabelIndex L(std::string_view name) {
    return IndexOf(kRows, name);
}

// World manufacturer at 1-3, shown as the code in quotes.
constexpr Entry kManufacturers[] = {
    Quoted("JT1"),
};

// Model key at 4-9; model, type and maker code blank-filled to 8, 40 and 4 characters. In the
// keys with an O in second place that O is the letter; every other 0 is the digit.
// clang-format off
constexpr auto kModels = BlankFilled(std::to_array<ModelRule>({
    {At(4, "52EP82"), {}, {"Starlet", "Starlet 1.3 Xli Aut.", "EP8", "B", "3", "c 1990"}},
    {At(4, "54EP82"), {}, {"Starlet", "Starlet 1.3 Xli", "EP8", "B", "5", "c 1990"}},
    {At(4, "HOEE90"), {}, {"Corolla", "Corolla 1.3 XL", "E9", "B", "5", "c 1987 по 1992"}},
    {At(4, "LOEE90"), {}, {"Corolla", "Corolla 1.3 GL", "E9", "B", "5", "c 1987 по 1992"}},
    {At(4, "EOAE92"), {}, {"Corolla", "Corolla 1.6 GL", "E9", "B", "4", "c 1987 по 1992"}},
    {At(4, "LOAE92"), {}, {"Corolla", "Corolla 1.6 GL", "E9", "B", "5", "c 1987 по 1992"}},
    {At(4, "EOAE95"), {}, {"Corolla", "Corolla 1.6 4x4", "E9", "B", "4", "c 1987 по 1992"}},
    {At(4, "WOAE95"), {}, {"Corolla", "Corolla 1.6 XL Break 4x4", "E9", "B", "5", "c 1987 по 1992"}},
    {At(4, "GOAE92"), {}, {"Corolla", "Corolla 1.6 Gti 16V", "E9", "B", "2", "c 1987 по 1992"}},
    {At(4, "EOCE90"), {}, {"Corolla", "Corolla 1.8 D XL", "E9", "D", "4", "c 1987 по 1992"}},
    {At(4, "52EEA1"), {}, {"Corolla", "Corolla 1.3 Xli", "E10", "B", "3", "c 1992"}},
    {At(4, "54EEA1"), {}, {"Corolla", "Corolla 1.3 Xli", "E10", "B", "5", "c 1992"}},
    {At(4, "64EEA1"), {}, {"Corolla", "Corolla 1.3 Xli Liftback", "E10", "B", "5", "c 1992"}},
    {At(4, "72EEA1"), {}, {"Corolla", "Corolla 1.3 Xli Sport", "E10", "B", "3", "c 1992"}},
    {At(4, "52AEA1"), {}, {"Corolla", "Corolla 1.6 Si", "E10", "B", "3", "c 1992"}},
    {At(4, "54AEA1"), {}, {"Corolla", "Corolla 1.6 Xli", "E10", "B", "5", "c 1992"}},
    {At(4, "64AEA1"), {}, {"Corolla", "Corolla 1.6 Gli Liftback Aut.", "E10", "B", "5", "c 1992"}},
    {At(4, "72AEA1"), {}, {"Corolla", "Corolla 1.6 Xli Sport", "E10", "B", "3", "c 1992"}},
    {At(4, "EOAT17"), {}, {"Carina", "Carina 1.6 XL", "T17", "B", "4", "c 1988 по 1992"}},
    {At(4, "EOST17"), {}, {"Carina", "Carina 2.0 Gli Aut.", "T17", "B", "4", "c 1988 по 1992"}},
    {At(4, "LOST17"), {}, {"Carina", "Carina 2.0 Gli Aut.", "T17", "B", "5", "c 1988 по 1992"}},
    {At(4, "LOCT17"), {}, {"Carina", "Carina 2.0 XL D", "T17", "D", "5", "c 1988 по 1992"}},
    {At(4, "63SW20"), {}, {"MR2", "MR2 2.0 Gti T-Bar", "W2", "B", "2", "c 1990 по 1993"}},
    {At(4, "LOST16"), {}, {"Celica", "Celica 2000 GT", "T16", "B", "3", "c 1986 по 1990"}},
    {At(4, "KOST16"), {}, {"Celica", "Celica 2000 GT Cabrio", "T16", "B", "2", "c 1987 по 1989"}},
    {At(4, "64STJ2"), {}, {"Celica", "Celica 2000 Gti", "T16", "B", "3", "c 1990 по 1993"}},
    {At(4, "64STJ5"), {}, {"Celica", "Celica 2000 Turbo 4x4", "T16", "B", "3", "c 1990 по 1991"}},
    {At(4, "LBMA70"), {}, {"Supra", "Supra 3000 GT", "A7", "B", "2", "c 1987 по 1993"}},
    {At(4, "64JA80"), {}, {"Supra", "Supra 3.0 Twin Turbo Sportsroof Aut.", "A8", "B", "2", "c 1993"}},
}), {8, 40, 4});
// clang-format on

constexpr Step kSteps[] = {
    EitherOr(L("lblCountry10"), {1, 3}, kManufacturers),
    RawPiece(L("lblNumber10"), {10, 8}),
    ModelBlock(ModelBlockLabels(kRows, "10"), kModels),
};

// The lines are separated by a lone \r. Adjacent literals are joined with nothing between them, so
// a line added here needs its own \r before the next one.
constexpr char kNote[] =
    "У всех моделей Toyota идентификационный номер находится\r"
    "справа спереди на моторном щите.";

}  // namespace

// The heading opens the text block, while the tab name also goes into the edit box's name and the
// hint button, as in "VIN-номер Toyota". Designated initializers must keep the order in which Page
// declares its members.
const Page kToyota = {
    .name = "toyota",
    .tab = "Toyota",
    .heading = "Расшифровка VIN-номера Toyota",
    .rows = kRows,
    .separator = 5,
    .note = kNote,
    .steps = kSteps,
};

}  // namespace vin
