/*
 * Describes the Volvo page as constant data only: label rows, a note on where the number is
 * stamped, and the names of the page's controls. It sets no steps, so no rule here ties a position
 * in the VIN to a row.
 */
#include "pages.h"

namespace vin {

namespace {

// Unlike Volkswagen's rows, these carry no data names, and there is no row for the plant.
constexpr Row kRows[] = {
    {"Модель :", "lblModel8", kNoData, true},
    {"Тип :", "lblType8", kNoData, true},
    {"Код изготовителя :", "lblCodePlant8"},
    {"Тип топлива :", "lblFuel8"},
    {"Количество дверей :", "lblDoors8"},
    {"Год выпуска :", "lblYear8"},
    {"Мировой индекс изготовителя :", "lblCountry8"},
    {"Годы выпуска модели :", "lblYears8"},
    {"Текущий номер изделия :", "lblNumber8"},
};

constexpr char kNote[] =
    "У моделей серии 200 идентификационный номер выбит на\r"
    "правой передней стойке кузова.\r"
    "\r"
    "Модели серии 300 имеют идентификационный номер справа\r"
    "спереди на моторном щите над блоком плавких\r"
    "предохранителей.\r"
    "\r"
    "У моделей серии 400 идентификационный номер выбит на\r"
    "моторном щите сперди в районе продольной оси симметрии.\r"
    "\r"
    "У моделей серии 700 и 1000 идентификационный номер выбит\r"
    "на правой пердней стойке кузова.";

}  // namespace

// The edit field shares the labels' number 8, but the button and its click handler are numbered 9.
const Page kVolvo = {
    .name = "volvo",
    .sheet = "TabSheet2",
    .tab = "Volvo",
    .heading = "Расшифровка VIN-номера Volvo",
    .edit = "Edit8",
    .change_handler = "Edit8Change",
    .button = "BitBtn9",
    .click_handler = "BitBtn9Click",
    .rows = kRows,
    .separator = 6,
    .note = kNote,
};

}  // namespace vin
