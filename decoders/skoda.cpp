#include "pages.h"

namespace vin {

namespace {

constexpr Row kRows[] = {
    {"Модель :", "lblModel6", kNoData, true},
    {"Тип :", "lblType6", kNoData, true},
    {"Код изготовителя :", "lblCodePlant6"},
    {"Тип топлива :", "lblFuel6"},
    {"Количество дверей :", "lblDoors6"},
    {"Год выпуска :", "lblYear6"},
    {"Мировой индекс изготовителя :", "lblIndex6"},
    {"Годы выпуска модели :", "lblYears6"},
    {"Сборочный завод :", "lblPlant6"},
    {"Текущий номер изделия :", "lblNumber6"},
};

constexpr char kNote[] =
    "У всех моделей Skoda идентификационный номер выбит справа\r"
    "на моторном щите.";

}  // namespace

const Page kSkoda = {
    .name = "skoda",
    .sheet = "tsVIN6",
    .tab = "Skoda",
    .heading = "Расшифровка VIN-номера Skoda",
    .edit = "Edit6",
    .change_handler = "Edit6Change",
    .button = "BitBtn7",
    .click_handler = "BitBtn7Click",
    .rows = kRows,
    .separator = 6,
    .note = kNote,
};

}  // namespace vin
