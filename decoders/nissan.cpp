#include "pages.h"

namespace vin {

namespace {

constexpr Row kRows[] = {
    {"Модель :", "lblModel11", kNoData, true},
    {"Тип :", "lblType11", kNoData, true},
    {"Код изготовителя :", "lblCodePlant11"},
    {"Тип топлива :", "lblFuel11"},
    {"Количество дверей :", "lblDoors11"},
    {"Мтровой индекс производителя :", "lblCountry11"},
    {"Область назначения :", "lblCode11"},
    {"Годы выпуска модели :", "lblYears11"},
    {"Текущий номер изделия :", "lblNumber11"},
};

constexpr char kNote[] =
    "У моделей Sunny, Bluebird, Primera, Maxima, 100 NX, 200 SX\r"
    "и 300 ZX идентификационный номер находится в моторном\r"
    "отсеке, спереди сверху на моторном щите в районе продольной\r"
    "оси симметрии или немного правее.";

}  // namespace

const Page kNissan = {
    .name = "nissan",
    .sheet = "TabSheet4",
    .tab = "Nissan",
    .heading = "Расшифровка VIN-номера Nissan",
    .edit = "Edit11",
    .change_handler = "Edit11Change",
    .button = "BitBtn11",
    .click_handler = "BitBtn11Click",
    .rows = kRows,
    .separator = 5,
    .note = kNote,
};

}  // namespace vin
