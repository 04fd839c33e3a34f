#include "jeep/tables.h"

#include <array>
#include <cstdint>
#include <span>

#include "jeep/jeep.h"

namespace vin {

namespace jeep {
namespace {

// For a table keyed by single characters: the first row (counted from 1; 0: none) that holds
// each ASCII character, worked out at compile time so that a lookup is one step.
using CharIndex = std::array<std::uint8_t, 128>;

template <typename R, std::size_t N>
constexpr CharIndex CharIndexOf(const R (&rows)[N]) {
    static_assert(N < 255);
    CharIndex index{};
    for (std::size_t r = N; r-- > 0;) {
        const std::string_view keys = rows[r].keys;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const bool alone =
                (i == 0 || keys[i - 1] == ' ') && (i + 1 == keys.size() || keys[i + 1] == ' ');
            const auto c = static_cast<unsigned char>(keys[i]);
            if (alone && c != ' ' && c < index.size()) {
                index[c] = static_cast<std::uint8_t>(r + 1);
            }
        }
    }
    return index;
}

// The first row of a table that holds the character, or nullptr.
template <typename R, std::size_t N>
const R* Find(const R (&rows)[N], const CharIndex& index, char32_t c) {
    if (c >= index.size() || index[c] == 0) {
        return nullptr;
    }
    return &rows[index[c] - 1];
}

template <std::size_t N>
std::string_view Lookup(const TextRow (&rows)[N], const CharIndex& index, char32_t c) {
    const TextRow* row = Find(rows, index, c);
    return row != nullptr ? row->text : kNoData;
}

constexpr CharIndex kCountryIndex = CharIndexOf(kCountries);
constexpr CharIndex kMakeIndex = CharIndexOf(kMakes);
constexpr CharIndex kSeriesYIndex = CharIndexOf(kSeriesY);
constexpr CharIndex kSeriesXZIndex = CharIndexOf(kSeriesXZ);
constexpr CharIndex kSeriesWIndex = CharIndexOf(kSeriesW);
constexpr CharIndex kSeriesOtherIndex = CharIndexOf(kSeriesOther);
constexpr CharIndex kTransmissionIndex = CharIndexOf(kTransmissions);
constexpr CharIndex kBodyIndex = CharIndexOf(kBodies);
constexpr CharIndex kEngineIndex = CharIndexOf(kEngines);
constexpr CharIndex kPlantIndex = CharIndexOf(kPlants);
constexpr CharIndex kModelYearIndex = CharIndexOf(kModelYears);
constexpr CharIndex kCharValueIndex = CharIndexOf(kCharValues);

}  // namespace
}  // namespace jeep

using namespace jeep;

std::string_view JeepCountry(char32_t c) {
    return Lookup(kCountries, kCountryIndex, c);
}

std::string_view JeepMake(char32_t c) {
    return Lookup(kMakes, kMakeIndex, c);
}

std::string_view JeepModelLine(Text key) {
    for (const TextRow& row : kModelLines) {
        if (HasKey(row.keys, key)) {
            return row.text;
        }
    }
    return kNoData;
}

std::string_view JeepSeries(char32_t series, char32_t model_line) {
    switch (model_line) {
        case U'Y':
            return Lookup(kSeriesY, kSeriesYIndex, series);
        case U'X':
        case U'Z':
            return Lookup(kSeriesXZ, kSeriesXZIndex, series);
        case U'W':
            return Lookup(kSeriesW, kSeriesWIndex, series);
        default:
            return Lookup(kSeriesOther, kSeriesOtherIndex, series);
    }
}

std::string_view JeepTransmission(char32_t c) {
    return Lookup(kTransmissions, kTransmissionIndex, c);
}

std::string_view JeepBody(char32_t c) {
    return Lookup(kBodies, kBodyIndex, c);
}

// From the key's first row on, the first row of that key whose years hold the model year.
std::string_view JeepEngine(char32_t c, int model_year) {
    const EngineRow* first = Find(kEngines, kEngineIndex, c);
    if (first == nullptr) {
        return kNoData;
    }
    const Text key(&c, 1);
    for (const EngineRow* row = first; row != std::end(kEngines); ++row) {
        if (HasKey(row->keys, key) && row->years.first <= model_year &&
            model_year <= row->years.last) {
            return row->text;
        }
    }
    return kNoData;
}

std::string_view JeepPlant(char32_t c) {
    return Lookup(kPlants, kPlantIndex, c);
}

std::string_view JeepModelYear(char32_t c) {
    return Lookup(kModelYears, kModelYearIndex, c);
}

int JeepCharValue(char32_t c) {
    const ValueRow* row = Find(kCharValues, kCharValueIndex, c);
    return row != nullptr ? row->value : 1;
}

}  // namespace vin
