/*
 * Describes the Skoda page as constant tables that kSkoda gathers for the rest of the program.
 * kSteps connects fixed positions of the VIN with rows found by label name, and the model rules
 * fill several rows from one key.
 */
#include "pages.h"

namespace vin {

namespace {

// The year of manufacture, read from the VIN itself, and the production years, taken from the
// matching model rule, are separate rows with separate field ids.
constexpr Row kRows[] = {
    {"Модель :", "lblModel6", {"model"}, kNoData, true},
    {"Тип :", "lblType6", {"type"}, kNoData, true},
    {"Код изготовителя :", "lblCodePlant6", {"maker_code"}},
    {"Тип топлива :", "lblFuel6", {"fuel"}},
    {"Количество дверей :", "lblDoors6", {"doors"}},
    {"Год выпуска :", "lblYear6", {"model_year", "model_year_code"}},
    {"Мировой индекс изготовителя :",
     "lblIndex6",
     {"world_manufacturer", "world_manufacturer_code"}},
    {"Годы выпуска модели :", "lblYears6", {"production_years"}},
    {"Сборочный завод :", "lblPlant6", {"plant"}},
    {"Текущий номер изделия :", "lblNumber6", {"serial_number"}},
};

constexpr LabelIndex L(std::string_view name) {
    return IndexOf(kRows, name);
}

// World manufacturer code at 1-3.
constexpr Entry kManufacturers[] = {
    Keyed("TMB", "Шкода Млада Болеслав"),
};

// Plant digit at 11; the label shows the text alone.
constexpr Entry kPlants[] = {
    Plain("4", "Млада Болеслав"),
    Plain("5", "Красины"),
};

// Model key at 4-9.
constexpr ModelRule kModels[] = {
    {At(4, "ADA200"), {}, {"Favorit", "Favorit 136", "781", "B", "5", "с 1989 по 1993"}},
    {At(4, "ADA300"), {}, {"Favorit", "Favorit 136", "781", "B", "5", "с 1990 по 1993"}},
    {At(4, "CEA200"), {}, {"Forman", "Forman L", "785", "B", "5", "с 1992 по 1993"}},
    {At(4, "CEA300"), {}, {"Forman", "Forman LS", "785", "B", "5", "с 1990 по 1993"}},
};

// The four model keys differ and are all tested at position 4, so at most one rule matches and
// their order does not matter. With CEA300 at positions 4 to 9 the block shows Forman LS; a 2 at
// position 7 instead gives Forman L.
constexpr Step kSteps[] = {
    EitherOr(L("lblIndex6"), {1, 3}, kManufacturers),
    ResetAndOverwrite(L("lblPlant6"), {11, 1}, kPlants),
    EitherOr(L("lblYear6"), kModelYearWindow, kModelYearLetters),
    RawPiece(L("lblNumber6"), {12, 6}),
    ModelBlock(ModelBlockLabels(kRows, "6"), kModels),
};

constexpr char kNote[] =
    "У всех моделей Skoda идентификационный номер выбит справа\r"
    "на моторном щите.";

}  // namespace

const Page kSkoda = {
    .name = "skoda",
    .tab = "Skoda",
    .heading = "Расшифровка VIN-номера Skoda",
    .rows = kRows,
    .separator = 6,
    .note = kNote,
    .steps = kSteps,
};

}  // namespace vin
