/*
 * Sets out the Volkswagen page as constant tables: the label rows, the texts that codes in the VIN
 * stand for, and the steps that tie positions in the VIN to both. A step names its row by index
 * and brings its own table, and the Page at the end binds rows, steps and note together. The plant
 * table is derived from Audi's at compile time, so a change there carries over, except to the text
 * for G.
 */
#include <array>
#include <cstddef>

#include "audi.h"
#include "pages.h"

namespace vin {

namespace {

// The two rows with two names in their third field, year and plant, are the ones with an EitherOr
// step in kSteps. Every label ends in 7, the suffix handed to ModelBlockLabels.
constexpr Row kRows[] = {
    {"Модель :", "lblModel7", {"model"}, kNoData, true},
    {"Тип :", "lblType7", {"type"}, kNoData, true},
    {"Код изготовителя :", "lblCodePlant7", {"maker_code"}},
    {"Тип топлива :", "lblFuel7", {"fuel"}},
    {"Количество дверей :", "lblDoors7", {"doors"}},
    {"Год выпуска :", "lblYear7", {"model_year", "model_year_code"}},
    {"Мировой индекс изготовителя :", "lblIndex7", {"world_manufacturer"}},
    {"Годы выпуска модели :", "lblYears7", {"production_years"}},
    {"Сборочный завод :", "lblPlant7", {"plant", "plant_code"}},
    {"Текущий номер изделия :", "lblNumber7", {"serial_number"}},
};

// Finds a row by its label name, so the steps still point at the right row after kRows is
// reordered. A label renamed there must be renamed in kSteps too.
constexpr LabelIndex L(std::string_view name) {
    return IndexOf(kRows, name);
}

// World manufacturer code at 1-3; the label shows the text alone.
constexpr Entry kManufacturers[] = {
    Plain("WVW", "Легковые автомобили"),
    Plain("WV2", "Микроавтобусы"),
    Plain("1VW", "Фольксваген оф Америка"),
    Plain("3VW", "Фольксваген де Мексика"),
    Plain("WV1", "Малотоннажные грузовые авто."),
};

// The Audi plants, with Taro (9) in front and Graz (G) under its longer name.
constexpr std::array<Entry, std::size(kAudiPlants) + 1> VolkswagenPlants() {
    // Taro takes slot 0; the other slots start value-initialised until the loop fills them.
    std::array<Entry, std::size(kAudiPlants) + 1> plants{Keyed("9", "Таро (бывш. Япония)")};
    // Audi's entry i lands at i + 1, so the last one fills the last slot and the extra element is
    // exactly the one Taro uses.
    for (std::size_t i = 0; i < std::size(kAudiPlants); ++i) {
        // G is replaced in place rather than added, so its key does not appear a second time.
        plants[i + 1] = kAudiPlants[i].key == "G" ? Keyed("G", "Штейер Даймлер Пух, Грац (Австрия)")
                                                  : kAudiPlants[i];
    }
    return plants;
}

constexpr auto kPlants = VolkswagenPlants();

// Model code at 7-8. An empty text leaves the label blank; "53I" and "35I" end in the letter I.
constexpr ModelRule kModels[] = {
    {At(7, "86"), {}, {"Polo", "Steiheck", "87C", "B", "3", "с 1981 по 1986"}},
    {At(7, "87"), {}, {"Polo", "Cpe, Classic, Derby", "86C", "B", "3", "с 1982 по 1986"}},
    {At(7, "80"), {}, {"Polo", "Polo", "86C", "B", "3", "с 1990 по 1994"}},
    {At(7, "6N"), {}, {"Polo", "Polo", "", "B", "2", "с 1994"}},
    {At(7, "17"), {}, {"Golf", "Golf I", "155", "B", "2", "с 1981 по 1983"}},
    {At(7, "19"), {}, {"Golf", "Golf II", "19E", "B", "2", "с 1983 по 1989"}},
    {At(7, "1G"), {}, {"Jetta", "Jetta II", "19E", "B", "2", "с 1989 по 1991"}},
    {At(7, "1H"), {}, {"Golf", "Golf III, Variant", "1HX", "B", "2", "с 1991"}},
    {At(7, "15"), {}, {"Golf", "Cabriolet I", "155", "D", "3", "с 1979 по 1983"}},
    {At(7, "1E"), {}, {"Golf", "Cabriolet II", "1HX", "B", "4", "с 1994"}},
    {At(7, "16"), {}, {"Jetta", "Jetta I, II", "15, 19", "D", "2", "с 1981 по 1989"}},
    {At(7, "53"), {}, {"Scirocco", "Scirocco II", "53B", "", "", "с 1981 по 1992"}},
    {At(7, "14"), {}, {"Caddy", "Caddy", "15", "D", "3", "с 1985 по 1992"}},
    {At(7, "50"), {}, {"Corrado", "Corrado", "53I", "", "", "с 1989"}},
    {At(7, "32"), {}, {"Passat", "Stufen/Fliessneck", "32B", "", "", "с 1981 по 1988"}},
    {At(7, "31"), {}, {"Passat", "Variant", "32B", "", "", "с 1981 по 1988"}},
    {At(7, "33"), {}, {"Passat", "Passat", "35I", "", "", "с 1988 по 1993"}},
    {At(7, "3A"), {}, {"Passat", "Passat", "35I", "", "", "с 1993"}},
};

// Pairs in braces are a position counted from 1 and a length: {11, 1} is the plant character
// alone, {12, 6} the serial number at 12 to 17. The six rows without a step of their own match the
// six texts of a model rule, so "1H" at 7-8 selects Golf, "Golf III, Variant", 1HX, B, 2 and "с
// 1991".
constexpr Step kSteps[] = {
    ResetAndOverwrite(L("lblIndex7"), {1, 3}, kManufacturers),
    EitherOr(L("lblYear7"), kModelYearWindow, kModelYearLetters),
    EitherOr(L("lblPlant7"), {11, 1}, kPlants),
    RawPiece(L("lblNumber7"), {12, 6}),
    ModelBlock(ModelBlockLabels(kRows, "7"), kModels),
};

// Lines end in a bare \r, and words are hyphenated by hand at the breaks, so rewording a line
// means breaking it anew.
constexpr char kNote[] =
    "У модели Kaefer (жук) идентификационный номер выбит на\r"
    "тоннеле рамы под задним сидением.\r"
    "\r"
    "Модель Jetta выпуска до 1984г. имеет идентификационный\r"
    "номер в моторном отсеке у крепления правого амортизатора.\r"
    "\r"
    "У моделей Polo начиная с 1981г., Passat выпуска до 1988г.\r"
    "и Jetta, начиная с 1984г. идентификационный номер нахо-\r"
    "дится на моторном щите спереди в районе продольной оси\r"
    "симметрии.\r"
    "\r"
    "У моделей Golf, начиная с 1982г., Sirocco, начиная с\r"
    "1981г., Passat, начиная с 1988г. и Corrado идентификацион-\r"
    "ный номер находится в коробке воздухопритока над моторным\r"
    "щитом в районе продольной оси симметрии в вырезе\r"
    "пластмассовой облицовки.";

}  // namespace

const Page kVolkswagen = {
    .name = "volkswagen",
    .tab = "Volkswagen",
    .heading = "Расшифровка VIN-номера VW",
    .rows = kRows,
    .separator = 6,
    .note = kNote,
    .steps = kSteps,
};

}  // namespace vin
