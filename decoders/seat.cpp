/*
 * Describes the Seat page as constant tables: the rows to show, the plant letters, the model rules
 * and a note. kSteps says which characters of the VIN feed which row and finds the rows by label
 * name through L(). kSeat ties the tables together for code outside the unnamed namespace.
 */
#include "pages.h"

namespace vin {

namespace {

// The row order is the order of the lines in the text block, which pairs each row with the result
// label at the same index. ModelLine() searches for the field id "model" and returns an empty text
// without it.
constexpr Row kRows[] = {
    {"Модель :", "lblModel5", {"model"}, kNoData, true},
    {"Тип :", "lblType5", {"type"}, kNoData, true},
    {"Код изготовителя :", "lblCodePlant5", {"maker_code"}},
    {"Тип топлива :", "lblFuel5", {"fuel"}},
    {"Количество дверей :", "lblDoors5", {"doors"}},
    {"Годы выпуска модели :", "lblYears5", {"production_years"}},
    {"Сборочный завод :", "lblPlant5", {"plant", "plant_code"}},
    {"Текущий номер изделия :", "lblNumber5", {"serial_number"}},
};

// Rows may move without touching kSteps, but a renamed label must be renamed there too.
constexpr LabelIndex L(std::string_view name) {
    return IndexOf(kRows, name);
}

// Plant letter at 11.
constexpr Entry kPlants[] = {
    Keyed("D", "Барселона"),
    Keyed("R", "Мартотель"),
    Keyed("Y", "Памплона"),
};

// Older models by positions 1-7 (some also by the engine at 8), the Toledo by positions 7-11
// (one also by the variant at 12). A later matching rule overwrites an earlier one, so the rules
// with an engine character stand after the general VSS023A rule.
constexpr ModelRule kModels[] = {
    {At(1, "VSS025A"), {}, {"Fura", "Fura", "025 A", "B", "3, 5", "с 1984 по 1986"}},
    {At(1, "VSS028A"), {}, {"Marbella", "Marbella", "028", "B", "3", "с 1987 по 1993"}},
    {At(1, "VSS022A"), {}, {"Ronda", "Ronda", "022", "B", "3", "с 1983 по 1986"}},
    {At(1, "VSS021A"), {}, {"Ibiza", "Ibiza", "021 A", "B, D", "3, 5", "с 1985 по 1993"}},
    {At(1, "VSS023A"), {}, {"Malaga", "Malaga 1.2", "023 A", "B", "4", "с 1985 по 1991"}},
    {At(1, "VSS023A"), At(8, "4"), {"Malaga", "Malaga 1.5", "023 A", "B", "4", "с 1985 по 1989"}},
    {At(1, "VSS024A"), At(8, "2"), {"Malaga", "Malaga 1.5 i", "023 A", "B", "4", "с 1989 по 1991"}},
    {At(1, "VSS023A"), At(8, "D"), {"Malaga", "Malaga 1.7 D", "023 A", "D", "4", "с 1985 по 1991"}},
    {At(7, "1LEZ2"), {}, {"Toledo", "Toledo 1.6", "1L", "B", "4", "с 1991"}},
    {At(7, "1LRP2"), {}, {"Toledo", "Toledo 1.8", "1L", "B", "4", "с 1991"}},
    {At(7, "1LKR2"), {}, {"Toledo", "Toledo 1.8 16V", "1L", "B", "4", "с 1991"}},
    {At(7, "1L2E2"), {}, {"Toledo", "Toledo 2.0", "1L", "B", "4", "с 1991"}},
    {At(7, "1L2F3"), {}, {"Toledo", "Toledo 2.0 Aut.", "1L", "B", "4", "с 1991"}},
    {At(7, "1L1Y2"), {}, {"Toledo", "Toledo 1.9 D", "1L", "D", "4", "с 1991"}},
    {At(7, "1LAAZ"), At(12, "2"), {"Toledo", "Toledo 1.9 TD", "1L", "D", "4", "с 1991"}},
};

// Position 11 gives the plant, positions 12 to 17 the serial number. A VIN beginning VSS023A4
// first matches the general Malaga 1.2 rule; the later rule with 4 at position 8 then replaces it
// with Malaga 1.5.
constexpr Step kSteps[] = {
    ResetAndOverwrite(L("lblPlant5"), {11, 1}, kPlants),
    RawPiece(L("lblNumber5"), {12, 6}),
    ModelBlock(ModelBlockLabels(kRows, "5"), kModels),
};

// Words are hyphenated by hand at the line ends, so a change of wording means breaking the lines
// anew.
constexpr char kNote[] =
    "У модели Marbella идентификационный номер выбит на верти-\r"
    "кальной поверхности брызговика за правой фарой.\r"
    "\r"
    "У моделей Ibiza и Malaga идентификационный номер нахо-\r"
    "дится рядом с креплением правого амортизатора.";

}  // namespace

const Page kSeat = {
    .name = "seat",
    .tab = "Seat",
    .heading = "Расшифровка VIN-номера Seat",
    .rows = kRows,
    .separator = 5,
    .note = kNote,
    .steps = kSteps,
};

}  // namespace vin
