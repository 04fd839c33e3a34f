/*
 * Decodes a Nissan number by a short list of steps, each tying one or more labels to the positions
 * it reads. Most of the data is model rules, kept in one table per model family plus one for the
 * rest, and joined into a single list for the last step. Rule order is part of the data: when
 * several rules match, the later one decides, so a new rule belongs after any shorter key it
 * overlaps. The Page object at the end gathers rows, steps and note, all of them constants with
 * static storage.
 */
#include <array>
#include <cstddef>
#include <span>

#include "pages.h"

namespace vin {

namespace {

// The names in braces are the text and then the code of a value. The manufacturer row leaves the
// text name empty because its entries are Quoted and carry a code only, while the destination row
// names both to suit its Keyed entry. kNoData is written out just where a further argument follows
// it.
constexpr Row kRows[] = {
    {"Модель :", "lblModel11", {"model"}, kNoData, true},
    {"Тип :", "lblType11", {"type"}, kNoData, true},
    {"Код изготовителя :", "lblCodePlant11", {"maker_code"}},
    {"Тип топлива :", "lblFuel11", {"fuel"}},
    {"Количество дверей :", "lblDoors11", {"doors"}},
    {"Мтровой индекс производителя :", "lblCountry11", {{}, "world_manufacturer_code"}},
    {"Область назначения :", "lblCode11", {"destination", "destination_code"}},
    {"Годы выпуска модели :", "lblYears11", {"production_years"}},
    {"Текущий номер изделия :", "lblNumber11", {"serial_number"}},
};

// Finds a row by its label name, so the steps hold no row numbers and the rows can be reordered
// without touching them. The name has to be spelled exactly as in kRows; the lookups in kSteps run
// at compile time.
constexpr LabelIndex L(std::string_view name) {
    return IndexOf(kRows, name);
}

// World manufacturer at 1-3, shown as the code in quotes.
constexpr Entry kManufacturers[] = {
    Quoted("SJN"),
    Quoted("JN1"),
    Quoted("VSK"),
};

// Destination region at 10.
constexpr Entry kRegions[] = {
    Keyed("U", "Европа"),
};

// Model rules. Each rule reads its own window, as long as its key, somewhere in 4-10. Where
// rules of different windows match one text (UAN13 and FUAN13, T12 and PT12, OM11 and HOM11 and
// the like), the longer key stands later and so decides.
//
// The Micra, Sunny, Primera, Serena and 100 NX tables blank-fill model, type and chassis code to
// 8, 27 and 4 characters (a rule may give widths of its own); the others show their texts as
// they stand.
constexpr BlockWidths kFilled = {8, 27, 4};

// Gives the default widths to the rules of a table that set none. It works on its own by-value
// copy and returns it, so a whole table can be built in one constant expression. N comes from
// std::to_array, so adding a rule needs no count to be changed.
template <std::size_t N>
constexpr std::array<ModelRule, N> Filled(std::array<ModelRule, N> rules) {
    for (ModelRule& rule : rules) {
        // Default widths mean "not given". SAN13 with {8, 29, 4} differs from them and keeps its
        // own, while a rule that spelled out the default values would still be changed to kFilled.
        if (rule.widths == BlockWidths{}) {
            rule.widths = kFilled;
        }
    }
    return rules;
}

// clang-format off
constexpr auto kMicra = Filled(std::to_array<ModelRule>({
    {At(4, "EAAK11"), {}, {"Micra", "Micra 1000", "K11", "B", "3", "c 1993"}},
    {At(4, "FAAK11"), {}, {"Micra", "Micra 1000", "K11", "B", "5", "c 1993"}},
    {At(4, "EBAK11"), {}, {"Micra", "Micra 1300", "K11", "B", "3", "c 1993"}},
    {At(4, "FBAK11"), {}, {"Micra", "Micra 1300", "K11", "B", "5", "c 1993"}},
}));

// Keys at 4 and at 5 both end at position 9, so they can match together. For FUAN13 at 4-9 the
// UAN13 rule matches first and gives 4 doors, then the FUAN13 rule replaces that with 5; with
// another letter at 4, UAN13 stands. GAN13 and SAN13 relate in the same way to their R and F
// forms, so they must stay above them.
constexpr auto kSunny = Filled(std::to_array<ModelRule>({
    {At(4, "KGAB12"), {}, {"Sunny", "Sunny 1.6i SLX", "B12", "B", "3", "c 1989 по 1991"}},
    {At(4, "KUAB12"), {}, {"Sunny", "Sunny 1.8 Gti 16V", "B12", "B", "3", "c 1989 по 1991"}},
    {At(4, "WGAB12"), {}, {"Sunny", "Sunny 1.6i SLX Traveller", "B12", "B", "5", "c 1989 по 1991"}},
    {At(4, "WGNB12"), {}, {"Sunny", "Sunny 1.7 SLX Traveller 4x4", "B12", "B", "5", "c 1987 по 1989"}},
    {At(4, "WSAB12"), {}, {"Sunny", "Sunny 1.7 D SLX Traveller", "B12", "D", "5", "c 1986 по 1991"}},
    {At(5, "UAN13"), {}, {"Sunny", "Sunny 1.4 SLX", "N13", "B", "4", "c 1989 по 1991"}},
    {At(4, "FUAN13"), {}, {"Sunny", "Sunny 1.4 SLX", "N13", "B", "5", "c 1989 по 1991"}},
    {At(5, "GAN13"), {}, {"Sunny", "Sunny 1.6 SLX", "N13", "B", "4", "c 1986 по 1991"}},
    {At(5, "GNN13"), {}, {"Sunny", "Sunny 1.6 SLX 4x4", "N13", "B", "4", "c 1987 по 1989"}},
    {At(4, "RGAN13"), {}, {"Sunny", "Sunny 1.6i SLX", "N13", "B", "3", "c 1989 по 1991"}},
    {At(4, "RPAN13"), {}, {"Sunny", "Sunny 1.6 Gti 16V", "N13", "B", "3", "c 1987 по 1989"}},
    {At(4, "FGAN13"), {}, {"Sunny", "Sunny 1.6i SLX", "N13", "B", "5", "c 1989 по 1991"}},
    {At(4, "RCAN13"), {}, {"Sunny", "Sunny 1.8 Gti 16V", "N13", "B", "3", "c 1989 по 1991"}},
    {At(4, "FCAN13"), {}, {"Sunny", "Sunny 1.8 Gti 16V", "N13", "B", "5", "c 1989 по 1991"}},
    {At(5, "SAN13"), {}, {"Sunny", "Sunny 1.7 D SLX", "N13", "D", "4", "c 1986 по 1991"}, {8, 29, 4}},  // the wider type
    {At(4, "RSAN13"), {}, {"Sunny", "Sunny 1.7 D SLX", "N13", "D", "3", "c 1986 по 1989"}},
    {At(4, "FSAN13"), {}, {"Sunny", "Sunny 1.7 D SLX", "N13", "D", "5", "c 1986 по 1991"}},
    {At(4, "BCAN14"), {}, {"Sunny", "Sunny 1.4 LX", "N14", "B", "4", "c 1991"}},
    {At(4, "ECAN14"), {}, {"Sunny", "Sunny 1.4 LX", "N14", "B", "3", "c 1991"}},
    {At(4, "FCAN14"), {}, {"Sunny", "Sunny 1.4 LX", "N14", "B", "5", "c 1991"}},
    {At(4, "BEAN14"), {}, {"Sunny", "Sunny 1.6 SLX", "N14", "B", "4", "c 1991"}},
    {At(4, "EEAN14"), {}, {"Sunny", "Sunny 1.6 SR", "N14", "B", "3", "c 1993"}},
    {At(4, "FEAN14"), {}, {"Sunny", "Sunny 1.6 SLX", "N14", "B", "5", "c 1991"}},
    {At(4, "EGAN14"), {}, {"Sunny", "Sunny 2.0 Gti", "N14", "B", "3", "c 1991"}},
    {At(4, "EGNN14"), {}, {"Sunny", "Sunny 2.0 Gti-R", "N14", "B", "3", "c 1991 по 1992"}},
    {At(4, "FJAN14"), {}, {"Sunny", "Sunny 1.7 D LX", "N14", "D", "5", "c 1991"}},
    {At(4, "BJAN14"), {}, {"Sunny", "Sunny 2.0 D LX", "N14", "D", "4", "c 1992"}},
    {At(4, "EJAN14"), {}, {"Sunny", "Sunny 2.0 D LX", "N14", "D", "3", "c 1992"}},
    {At(4, "TDAY10"), {}, {"Sunny", "Sunny 1.6 SLX Traveller", "Y10", "B", "5", "c 1991"}},
    {At(4, "TFAY10"), {}, {"Sunny", "Sunny 1.7 D LX Traveller", "Y10", "D", "5", "c 1991"}},
}));

// The three-character keys are the fallback for their chassis. PT12 at 6-9 matches T12 first and
// then ends as the 1.8 Turbo, while MT12, which has no rule of its own, stays the 1.6 SLX. The
// table is not filled: its longest type text has 31 characters, more than the 27 of kFilled.
constexpr auto kBluebird = std::to_array<ModelRule>({
    {At(7, "T12"), {}, {"Bluebird", "Bluebird 1.6 SLX", "T12", "B", "4, 5", "c 1986 по 1989"}},
    {At(7, "T72"), {}, {"Bluebird", "Bluebird 1.6 SLX", "T72", "B", "4, 5", "c 1989 по 1990"}},
    {At(6, "PT12"), {}, {"Bluebird", "Bluebird 1.8 Turbo", "T12", "B", "4, 5", "c 1986 по 1989"}},
    {At(6, "PT72"), {}, {"Bluebird", "Bluebird 1.8 Turbo", "T72", "B", "4, 5", "c 1989 по 1990"}},
    {At(6, "MT72"), {}, {"Bluebird", "Bluebird 1.8 16V", "T72", "B", "4, 5", "c 1989 по 1990"}},
    {At(6, "HT12"), {}, {"Bluebird", "Bluebird 2.0 SLX", "T12", "B", "4, 5", "c 1986 по 1989"}},
    {At(6, "HT72"), {}, {"Bluebird", "Bluebird 2.0 SLX", "T72", "B", "4, 5", "c 1989 по 1990"}},
    {At(6, "ST12"), {}, {"Bluebird", "Bluebird 2.0 D SLX", "T12", "D", "4, 5", "c 1986 по 1989"}},
    {At(6, "ST72"), {}, {"Bluebird", "Bluebird 2.0 D SLX", "T72", "D", "4, 5", "c 1989 по 1990"}},
    {At(5, "WYU11"), {}, {"Bluebird", "Bluebird 2.0 GL/SLX Traveller", "U11", "B", "5", "c 1986 по 1990"}},
    {At(5, "WEU11"), {}, {"Bluebird", "Bluebird 2.0 D GL/SLX Traveller", "U11", "D", "5", "c 1986 по 1990"}},
});

// Position 4 selects the body (B 4 doors, F 5 doors, T Traveller) and position 5 the engine. The
// longest type, "Primera 2.0 D SLX Traveller", takes exactly the 27 characters of kFilled, so a
// longer one would need widths of its own.
constexpr auto kPrimera = Filled(std::to_array<ModelRule>({
    {At(4, "BAAP10"), {}, {"Primera", "Primera 1.6 SLX", "P10", "B", "4", "c 1990"}},
    {At(4, "FAAP10"), {}, {"Primera", "Primera 1.6 SLX", "P10", "B", "5", "c 1990"}},
    {At(4, "BCAP10"), {}, {"Primera", "Primera 2.0 GT", "P10", "B", "4", "c 1990"}},
    {At(4, "FCAP10"), {}, {"Primera", "Primera 2.0 GT", "P10", "B", "5", "c 1990"}},
    {At(4, "BDAP10"), {}, {"Primera", "Primera 2.0 D SLX", "P10", "D", "4", "c 1991"}},
    {At(4, "FDAP10"), {}, {"Primera", "Primera 2.0 D SLX", "P10", "D", "5", "c 1991"}},
    {At(4, "TAAW10"), {}, {"Primera", "Primera 1.6 LX Traveller", "W10", "B", "5", "c 1990"}},
    {At(4, "TCAW10"), {}, {"Primera", "Primera 2.0 SLX Traveller", "W10", "B", "5", "c 1990"}},
    {At(4, "TDAW10"), {}, {"Primera", "Primera 2.0 D SLX Traveller", "W10", "D", "5", "c 1990"}},
}));

// These keys end at position 10, where those of the other tables end at 9. HOM11 at 6-10 also
// contains OM11 at 7-10, so the 2.4 rule has to follow the 2.0 rule to win.
constexpr auto kPrairie = std::to_array<ModelRule>({
    {At(7, "OM11"), {}, {"Prairie", "Prairie 2.0 PRO SLX", "M11", "B", "5", "c 1989 по 1992"}},
    {At(7, "ON11"), {}, {"Prairie", "Prairie 2.0 PRO 4x4 SLX", "M11", "B", "5", "c 1989 по 1992"}},
    {At(6, "HOM11"), {}, {"Prairie", "Prairie 2.4 PRO SLX", "M11", "B", "5", "c 1992"}},
    {At(6, "HNM11"), {}, {"Prairie", "Prairie 2.4 PRO 4x4 SLX", "M11", "B", "5", "c 1992"}},
});

// The keys share one window and differ at position 5, so at most one matches and their order is
// free.
constexpr auto kSerena = Filled(std::to_array<ModelRule>({
    {At(4, "AAAC23"), {}, {"Serena", "Serena 1.6 SLX", "C23", "B", "4", "c 1993"}},
    {At(4, "ABAC23"), {}, {"Serena", "Serena 2.0 SGX", "C23", "B", "4", "c 1993"}},
    {At(4, "ADAC23"), {}, {"Serena", "Serena 2.0 D SLX", "C23", "D", "4", "c 1993"}},
}));

constexpr auto k100Nx = Filled(std::to_array<ModelRule>({
    {At(4, "GEAB13"), {}, {"100 NX", "100 NX 1.6", "B13", "B", "3", "c 1991"}},
    {At(4, "HEAB13"), {}, {"100 NX", "100 NX 1.6 T-Roof", "B13", "B", "3", "c 1991"}},
    {At(4, "GGAB13"), {}, {"100 NX", "100 NX 2.0 Gti", "B13", "B", "3", "c 1991"}},
    {At(4, "HGAB13"), {}, {"100 NX", "100 NX 2.0 T-Roof", "B13", "B", "3", "c 1991"}},
}));

// Models with one or two rules each. No two of these keys can match the same text, so their order
// among themselves does not matter.
constexpr auto kOthers = std::to_array<ModelRule>({
    {At(5, "RAS13"), {}, {"200 SX", "200 SX 1.8 Turbo 16V", "S13", "B", "2", "c 1989"}},
    {At(5, "HGZ31"), {}, {"300 ZX", "300 ZX 3.0 Turbo", "Z31", "B", "2", "c 1987 по 1990"}},
    {At(5, "RGZ32"), {}, {"300 ZX", "300 ZX 3.0 Twin Turbo", "Z32", "B", "2", "c 1990"}},
    {At(5, "PJC32"), {}, {"Laurel", "Laurel 2.8 D SLX", "C32", "D", "4", "c 1987 по 1989"}},
    {At(6, "HJ30"), {}, {"Maxima", "Maxima 3.0 V6", "J30", "B", "4", "c 1989"}},
});
// clang-format on

constexpr auto kModels =
    Joined(kMicra, kSunny, kBluebird, kPrimera, kPrairie, kSerena, k100Nx, kOthers);

// A window is a start counted from 1 and a length: {12, 6} covers positions 12 to 17. The first
// three steps fill one named label each, and the other six rows are left to ModelBlock. The "11"
// passed to ModelBlockLabels is the ending of the label names in kRows, so the two must change
// together.
constexpr Step kSteps[] = {
    ResetAndOverwrite(L("lblCountry11"), {1, 3}, kManufacturers),
    EitherOr(L("lblCode11"), {10, 1}, kRegions),
    RawPiece(L("lblNumber11"), {12, 6}),
    ModelBlock(ModelBlockLabels(kRows, "11"), kModels),
};

constexpr char kNote[] =
    "У моделей Sunny, Bluebird, Primera, Maxima, 100 NX, 200 SX\r"
    "и 300 ZX идентификационный номер находится в моторном\r"
    "отсеке, спереди сверху на моторном щите в районе продольной\r"
    "оси симметрии или немного правее.";

}  // namespace

// A const at namespace scope is local to its file unless an earlier declaration makes it extern,
// so other files can reach this object only through such a declaration.
const Page kNissan = {
    .name = "nissan",
    .tab = "Nissan",
    .heading = "Расшифровка VIN-номера Nissan",
    .rows = kRows,
    .separator = 5,
    .note = kNote,
    .steps = kSteps,
};

}  // namespace vin
