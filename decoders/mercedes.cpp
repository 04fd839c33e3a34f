/*
 * Describes a page as data alone: a table of labelled rows, a location note and the names of its
 * controls and handlers, tied together in one Page object. It sets no steps, so that member keeps
 * its default.
 */
#include "pages.h"

namespace vin {

namespace {

constexpr Row kRows[] = {
    {"Модель :", "lblModel4", kNoData, true},
    {"Тип :", "lblType4", kNoData, true},
    {"Код изготовителя :", "lblCodePlant4"},
    {"Тип топлива :", "lblFuel4"},
    {"Количество дверей :", "lblDoors4"},
    {"Мировой индекс производителя :", "lblCountry4"},
    {"Код серии :", "lblCode4"},
    {"Годы выпуска модели :", "lblYears4"},
    {"Сборочный завод :", "lblPlant4"},
    {"Текущий номер изделия :", "lblNumber4"},
};

// Each \r ends a line and a doubled one leaves an empty line, so NoteParagraphs would split this
// text into three paragraphs.
constexpr char kNote[] =
    "У моделей серии 107 идентификационный номер находится в\r"
    "моторном отсеке, сверху справа на поперечном усилителе передней\r"
    "панели.\r"
    "\r"
    "Модели 123 и 126 имеют идентификационный номер на моторном\r"
    "щите сверху в районе продольной оси симметрии.\r"
    "\r"
    "У моделей серий 124 и 201 идентификационный номер выбит на\r"
    "моторном щите спереди справа у кронштейна аккумуляторной\r"
    "площадки.";

}  // namespace

const Page kMercedes = {
    .name = "mercedes",
    .sheet = "tsVIN4",
    .tab = "Mercedes Benz",
    .heading = "Расшифровка VIN-номера MB",
    .edit = "Edit4",
    .change_handler = "Edit4Change",
    .button = "BitBtn4",
    .click_handler = "BitBtn4Click",
    .rows = kRows,
    .separator = 5,
    .note = kNote,
};

}  // namespace vin
