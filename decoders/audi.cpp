#include "audi.h"

#include "pages.h"

namespace vin {

namespace {

constexpr Row kRows[] = {
    {"Модель :", "lblModel", {"model"}, kNoData, true},
    {"Тип :", "lblType", {"type"}, kNoData, true},
    {"Код изготовителя :", "lblCodePlant", {"maker_code"}},
    {"Тип топлива :", "lblFuel", {"fuel"}},
    {"Количество дверей :", "lblDoors", {"doors"}},
    {"Год выпуска :", "lblYear", {"model_year", "model_year_code"}},
    {"Страна происхождения :", "lblCountry", {"country", "country_code"}},
    {"Код марки :", "lblCode", {"brand", "brand_code"}},
    {"Годы выпуска модели :", "lblYears", {"production_years"}},
    {"Сборочный завод :", "lblPlant", {"plant", "plant_code"}},
    {"Текущий номер изделия :", "lblNumber", {"serial_number"}},
};

constexpr LabelIndex L(std::string_view name) {
    return IndexOf(kRows, name);
}

constexpr Entry kCountries[] = {
    Keyed("W", "ФРГ"),
};

constexpr Entry kMakeCodes[] = {
    Keyed("AU", "AUDI"),
    Keyed("AC", "AUDI (RS2)"),
};

// Model code at 7-8, and for some codes the plant letter at 11.
constexpr ModelRule kModels[] = {
    {At(7, "81"), {}, {"80", "80,90", "81", "B", "2", "с 1981 по 1986"}},
    {At(7, "89"), {}, {"80", "80,90", "89", "B", "2", "с 1986 по 1990"}},
    {At(7, "8A"), {}, {"80", "80,90", "89", "B", "2", "с 1990"}},
    {At(7, "8B"), {}, {"Coupe", "Coupe", "89", "B", "2", "с 1987"}},
    {At(7, "85"), {}, {"Coupe", "Coupe, Quattro", "855", "B", "2", "с 1979 по 1991"}},
    {At(7, "8C"), {}, {"Cabrio", "Cabriolet", "89", "B", "2", "с 1991"}},
    {At(7, "44"), At(11, "A"), {"100", "100, 200, V8", "44", "D", "5", "с 1983 по 1988"}},
    {At(7, "44"), At(11, "N"), {"100", "100, 200, Avant", "44", "B", "5", "с 1988 по 1990"}},
    {At(7, "C4"), At(11, "A"), {"100", "100", "C4", "D", "4", "с 1991"}},
    {At(7, "C4"), At(11, "N"), {"100", "100 Avant", "C4", "B", "4", "с 1990"}},
    {At(7, "D2"), {}, {"V8", "V8", "D11", "B", "4", "с 1991"}},
};

constexpr Step kSteps[] = {
    EitherOr(L("lblCountry"), {1, 1}, kCountries),
    EitherOr(L("lblCode"), {2, 2}, kMakeCodes),
    EitherOr(L("lblYear"), kModelYearWindow, kModelYearLetters),
    EitherOr(L("lblPlant"), {11, 1}, kAudiPlants),
    RawPiece(L("lblNumber"), {12, 6}),
    ModelBlock(ModelBlockLabels(kRows, ""), kModels),
};

constexpr char kNote[] =
    "У всех моделей AUDI идентификационный номер находится в\r"
    "моторном отсеке на моторном щите в районе продольной оси\r"
    "симметрии.";

}  // namespace

const Page kAudi = {
    .name = "audi",
    .tab = "Audi",
    .heading = "Расшифровка VIN-номера AUDI",
    .rows = kRows,
    .separator = 6,
    .note = kNote,
    .steps = kSteps,
};

}  // namespace vin
