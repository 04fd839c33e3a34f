#include "pages.h"

namespace vin {

namespace {

constexpr Row kRows[] = {
    {"Модель :", "lblModel9", kNoData, true},
    {"Тип :", "lblType9", kNoData, true},
    {"Код изготовителя :", "lblCodePlant9"},
    {"Тип топлива :", "lblFuel9"},
    {"Количество дверей :", "lblDoors9"},
    {"Год выпуска :", "lblYear9"},
    {"Мировой индекс изготовителя :", "lblCountry9"},
    {"Годы выпуска модели :", "lblYears9"},
    {"Сборочный завод :", "lblPlant9"},
    {"Текущий номер изделия :", "lblNumber9"},
};

constexpr char kNote[] =
    "У моделей Record E и Senator идентификационный номер выбит\r"
    "справа сверху на моторном щите.\r"
    "\r"
    "У моделей Corsa A, Kadett D-E, Ascona C, Vectra и Omega \r"
    "идентификационный номер находится на полу рядом с правым\r"
    "передним сидением.";

}  // namespace

const Page kOpel = {
    .name = "opel",
    .sheet = "TabSheet1",
    .tab = "Opel",
    .heading = "Расшифровка VIN-номера Opel",
    .edit = "Edit9",
    .change_handler = "Edit9Change",
    .button = "BitBtn5",
    .click_handler = "BitBtn5Click",
    .rows = kRows,
    .separator = 6,
    .note = kNote,
};

}  // namespace vin
