#include <array>

#include "jeep/jeep.h"
#include "jeep/tables.h"

namespace vin {

namespace {

// Weights of positions 1 to 17; position 9, the check digit itself, weighs nothing.
constexpr std::array<int, 17> kWeights = {8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::size_t kCheckPosition = 9;

}  // namespace

int JeepWeightedSum(Text text) {
    int sum = 0;
    for (std::size_t p = 1; p <= kWeights.size(); ++p) {
        if (p != kCheckPosition) {
            sum += JeepCharValue(JeepCharAt(text, p)) * kWeights[p - 1];
        }
    }
    return sum;
}

std::string_view JeepCheckDigit(Text text) {
    const int r = JeepWeightedSum(text) % 11;
    const char32_t check = JeepCharAt(text, kCheckPosition);
    if (r == 10) {
        return check == U'X' ? jeep::kPassed : jeep::kMustBeX;
    }
    return JeepCharValue(check) == r ? jeep::kPassed : jeep::kMustBe[r];
}

}  // namespace vin
