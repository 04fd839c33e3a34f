#include "pages.h"

namespace vin {

namespace {

constexpr Row kRows[] = {
    {"Модель :", "lblModel5", kNoData, true},
    {"Тип :", "lblType5", kNoData, true},
    {"Код изготовителя :", "lblCodePlant5"},
    {"Тип топлива :", "lblFuel5"},
    {"Количество дверей :", "lblDoors5"},
    {"Годы выпуска модели :", "lblYears5"},
    {"Сборочный завод :", "lblPlant5"},
    {"Текущий номер изделия :", "lblNumber5"},
};

constexpr char kNote[] =
    "У модели Marbella идентификационный номер выбит на верти-\r"
    "кальной поверхности брызговика за правой фарой.\r"
    "\r"
    "У моделей Ibiza и Malaga идентификационный номер нахо-\r"
    "дится рядом с креплением правого амортизатора.";

}  // namespace

const Page kSeat = {
    .name = "seat",
    .sheet = "tsVIN5",
    .tab = "Seat",
    .heading = "Расшифровка VIN-номера Seat",
    .edit = "Edit5",
    .change_handler = "Edit5Change",
    .button = "BitBtn6",
    .click_handler = "BitBtn6Click",
    .rows = kRows,
    .separator = 5,
    .note = kNote,
};

}  // namespace vin
