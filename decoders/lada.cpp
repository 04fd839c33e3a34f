#include "pages.h"

namespace vin {

namespace {

constexpr Row kRows[] = {
    {"Модель :", "lblModel3", kNoData, true},
    {"Тип :", "lblType3", kNoData, true},
    {"Код изготовителя :", "lblCodePlant3"},
    {"Тип топлива :", "lblFuel3"},
    {"Количество дверей :", "lblDoors3"},
    {"Год выпуска :", "lblYear3"},
    {"Страна происхождения :", "lblCountry3", "Россия"},
    {"Код марки :", "lblCode3"},
    {"Годы выпуска модели :", "lblYears3"},
    {"Сборочный завод :", "lblPlant3"},
    {"Текущий номер изделия :", "lblNumber3"},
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
    .sheet = "tsVIN3",
    .tab = "Lada",
    .heading = "Расшифровка VIN-номера Lada",
    .edit = "Edit3",
    .change_handler = "Edit3Change",
    .button = "BitBtn3",
    .click_handler = "BitBtn3Click",
    .rows = kRows,
    .separator = 6,
    .note = kNote,
};

}  // namespace vin
