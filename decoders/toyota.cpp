#include "pages.h"

namespace vin {

namespace {

constexpr Row kRows[] = {
    {"Модель :", "lblModel10", kNoData, true},
    {"Тип :", "lblType10", kNoData, true},
    {"Код изготовителя :", "lblCodePlant10"},
    {"Тип топлива :", "lblFuel10"},
    {"Количество дверей :", "lblDoors10"},
    {"Мировой индекс производителя :", "lblCountry10"},
    {"Годы выпуска модели :", "lblYears10"},
    {"Текущий номер изделия :", "lblNumber10"},
};

constexpr char kNote[] =
    "У всех моделей Toyota идентификационный номер находится\r"
    "справа спереди на моторном щите.";

}  // namespace

const Page kToyota = {
    .name = "toyota",
    .sheet = "TabSheet3",
    .tab = "Toyota",
    .heading = "Расшифровка VIN-номера Toyota",
    .edit = "Edit10",
    .change_handler = "Edit10Change",
    .button = "BitBtn10",
    .click_handler = "BitBtn10Click",
    .rows = kRows,
    .separator = 5,
    .note = kNote,
};

}  // namespace vin
