#include "pages.h"

namespace vin {

namespace {

constexpr Row kRows[] = {
    {"Модель :", "lblModel7", kNoData, true},
    {"Тип :", "lblType7", kNoData, true},
    {"Код изготовителя :", "lblCodePlant7"},
    {"Тип топлива :", "lblFuel7"},
    {"Количество дверей :", "lblDoors7"},
    {"Год выпуска :", "lblYear7"},
    {"Мировой индекс изготовителя :", "lblIndex7"},
    {"Годы выпуска модели :", "lblYears7"},
    {"Сборочный завод :", "lblPlant7"},
    {"Текущий номер изделия :", "lblNumber7"},
};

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
    .sheet = "tsVIN7",
    .tab = "Volkswagen",
    .heading = "Расшифровка VIN-номера VW",
    .edit = "Edit7",
    .change_handler = "Edit7Change",
    .button = "BitBtn8",
    .click_handler = "BitBtn8Click",
    .rows = kRows,
    .separator = 6,
    .note = kNote,
};

}  // namespace vin
