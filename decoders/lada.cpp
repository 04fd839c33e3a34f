#include "pages.h"

namespace vin {

namespace {

constexpr Row kRows[] = {
    {"Модель :", "lblModel3", {"model"}, kNoData, true},
    {"Тип :", "lblType3", {"type"}, kNoData, true},
    {"Код изготовителя :", "lblCodePlant3", {"maker_code"}},
    {"Тип топлива :", "lblFuel3", {"fuel"}},
    {"Количество дверей :", "lblDoors3", {"doors"}},
    {"Год выпуска :", "lblYear3", {"model_year", "model_year_code"}},
    {"Страна происхождения :", "lblCountry3", {"country"}, "Россия"},
    {"Код марки :", "lblCode3", {"brand_code"}},
    {"Годы выпуска модели :", "lblYears3", {"production_years"}},
    {"Сборочный завод :", "lblPlant3", {"plant", "plant_code"}},
    {"Текущий номер изделия :", "lblNumber3", {"serial_number"}},
};

constexpr LabelIndex L(std::string_view name) {
    return IndexOf(kRows, name);
}

// World manufacturer code at 1-3, shown as the plant.
constexpr Entry kManufacturers[] = {
    Keyed("VAZ", "Волжский Автомобильный завод"),
};

// Model number at 4-7, for some numbers also the engine at 8. A later matching rule overwrites
// an earlier one, so a rule with an engine character, standing after the general rule of its
// model number, decides for that character.
constexpr ModelRule kModels[] = {
    {At(4, "2104"), {}, {"2104", "2104 1.3", "VAZ 2104", "B", "5", "с 1985"}},
    {At(4, "2104"), At(8, "3"), {"2104", "2104 1.5", "VAZ 2104", "B", "5", "с 1985"}},
    {At(4, "2105"), {}, {"2105", "2105 1.3", "VAZ 2105", "B", "4", "с 1981"}},
    {At(4, "2105"), At(8, "3"), {"2105", "2105 1.5", "VAZ 2105", "B", "4", "с 1985"}},
    {At(4, "2107"), {}, {"2107", "2107 1.5", "VAZ 2107", "B", "4", "с 1983"}},
    {At(4, "2108"), {}, {"Samara", "Samara 1.3", "VAZ 2108", "B", "3", "с 1986"}},
    {At(4, "2109"), {}, {"Samara", "Samara 1.3", "VAZ 2109", "B", "5", "с 1988"}},
    {At(4, "2108"), At(8, "1"), {"Samara", "Samara 1.1", "VAZ 2108", "B", "3", "с 1988"}},
    {At(4, "2109"), At(8, "1"), {"Samara", "Samara 1.1", "VAZ 2109", "B", "5", "с 1988"}},
    {At(4, "2108"), At(8, "3"), {"Samara", "Samara 1.5", "VAZ 2108", "B", "3", "с 1987"}},
    {At(4, "2109"), At(8, "3"), {"Samara", "Samara 1.5", "VAZ 2109", "B", "5", "с 1988"}},
    {At(4, "2109"), At(8, "9"), {"Forma", "Forma 1.3, 1.5", "VAZ 21099", "B", "4", "с 1992"}},
    {At(4, "2121"), {}, {"Niva", "Niva 1.5", "VAZ 2121", "B", "3", "с 1976"}},
};

// The country label is left alone: it keeps its first caption.
constexpr Step kSteps[] = {
    EitherOr(L("lblPlant3"), {1, 3}, kManufacturers),
    RawPiece(L("lblCode3"), {4, 4}),
    EitherOr(L("lblYear3"), kModelYearWindow, kModelYearLetters),
    RawPiece(L("lblNumber3"), {11, 7}),
    ModelBlock(ModelBlockLabels(kRows, "3"), kModels),
};

constexpr char kNote[] =
    "У старых моделей 2101, 2102, 2103, а также у моделей 2104,\r"
    "2105, 2107 и 2121 идентификационный номер - выбит на ко-\r"
    "робке воздухопритока справа позади моторного щита.\r"
    "\r"
    "У моделей 2108 и 2109 Samara (внутреннее название \r"
    "\"Спутник\") идентификационный номер находится на правом \r"
    "брызговике сверху возле крепления амортизатора.";

}  // namespace

const Page kLada = {
    .name = "lada",
    .tab = "Lada",
    .heading = "Расшифровка VIN-номера Lada",
    .rows = kRows,
    .separator = 6,
    .note = kNote,
    .steps = kSteps,
};

}  // namespace vin
