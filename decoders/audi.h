// The Audi assembly plants, which the Volkswagen page reads with one more plant and one name
// worded differently.
#pragma once

#include "rules.h"

namespace vin {

// Plant letter at position 11.
inline constexpr Entry kAudiPlants[] = {
    Keyed("A", "Ингольштадт (ФРГ)"),
    Keyed("B", "Брюссель (Бельгия)"),
    Keyed("C", "CCM - Tajpeh"),
    Keyed("D", "Барселона (Испания)"),
    Keyed("E", "Эмден (ФРГ)"),
    Keyed("G", "Грац (Австрия)"),
    Keyed("H", "Ганновер (ФРГ)"),
    Keyed("K", "Оснабрюк (ФРГ)"),
    Keyed("M", "Пуэбло (Мексика)"),
    Keyed("N", "Неккар-Зульм (ФРГ)"),
    Keyed("P", "Мозель (ФРГ)"),
    Keyed("R", "Марторель (Испания)"),
    Keyed("S", "Зальцгиттер (ФРГ)"),
    Keyed("T", "Сараево (Босния)"),
    Keyed("V", "Вест-Мореленд (США)"),
    Keyed("W", "Вольфсбург (ФРГ)"),
    Keyed("Y", "Баселона, Памплона (Испания)"),
    Keyed("Z", "Цуффенхаузен (ФРГ)"),
};

}  // namespace vin
