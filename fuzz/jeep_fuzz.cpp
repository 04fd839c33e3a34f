// The JEEP decoder and its check digit. What must hold whatever the text:
// - the report has eleven lines when the year label names a year from 1989, ten otherwise, and
//   every label and line renders to valid UTF-8;
// - the report opens with the text and the serial number is the text from position 11 on;
// - the verdict is one of the three verdict texts, the same in the label, on the report's last
//   line and from JeepCheckDigit, and only positions 1 to 17 count;
// - of the eleven characters 0 to 9 and X at position 9, exactly those pass that the verdict
//   asks for: the digit r, and X when r is 10 or X is worth r (7).
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

#include "jeep/jeep.h"
#include "support.h"

namespace {

const std::string kMustBe = "не прошла проверку, символ на 9-й позиции должен быть ";
const std::string kMustBeX = kMustBe + "символ X";
const std::string kPassed = "прошла проверку";

constexpr std::size_t kYearLabel = 8;
constexpr std::size_t kSerialLabel = 9;
constexpr std::size_t kVerdictLabel = 10;
constexpr std::size_t kLabels = 11;
constexpr std::size_t kLength = 17;

// The remainder that a failing verdict names: 0 to 9, 10 for X; -1 for the passing verdict.
int Named(std::string_view verdict) {
    if (verdict == kPassed) {
        return -1;
    }
    if (verdict == kMustBeX) {
        return 10;
    }
    FUZZ_CHECK(verdict.size() == kMustBe.size() + 1 && verdict.starts_with(kMustBe));
    const char digit = verdict.back();
    FUZZ_CHECK(digit >= '0' && digit <= '9');
    return digit - '0';
}

void CheckDigitAt9(vin::Text text) {
    std::u32string probe(text);
    if (probe.size() < 9) {
        probe.resize(9, U' ');  // the blanks that JeepCharAt reads past the end
    }
    int r = -1;
    bool passes[11] = {};
    const char32_t candidates[11] = {
        U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U'X'};
    for (int i = 0; i < 11; ++i) {
        probe[8] = candidates[i];
        const int named = Named(vin::JeepCheckDigit(probe));
        passes[i] = named < 0;
        if (named >= 0) {
            FUZZ_CHECK(r < 0 || r == named);  // position 9 never changes the sum
            r = named;
        }
    }
    FUZZ_CHECK(r >= 0);  // at most two of the eleven pass
    for (int i = 0; i < 10; ++i) {
        FUZZ_CHECK(passes[i] == (i == r));
    }
    FUZZ_CHECK(passes[10] == (r == 10 || r == 7));
}

void Check(vin::Text whole) {
    const vin::Text text = whole.substr(0, std::min(whole.size(), kLength));
    for (char32_t c : whole) {
        const int value = vin::JeepCharValue(c);
        FUZZ_CHECK(value >= 0 && value <= 9);
    }
    FUZZ_CHECK(vin::JeepCheckDigit(whole) == vin::JeepCheckDigit(text));

    vin::Result result;
    result.labels.fill(vin::Caption::Of("\x01"));
    result.report_lines = vin::kMaxReportLines;
    vin::DecodeJeep(text, result);

    for (std::size_t i = 0; i < kLabels; ++i) {
        FUZZ_CHECK(result.labels[i].text != "\x01");
        FUZZ_CHECK(fuzz::ValidUtf8(vin::Render(result.labels[i])));
    }
    const std::string year = vin::Render(result.labels[kYearLabel]);
    int number = 0;
    const auto [end, ec] = std::from_chars(year.data(), year.data() + year.size(), number);
    const bool from_1989 = ec == std::errc() && end == year.data() + year.size() && number > 1988;
    FUZZ_CHECK(result.report_lines == (from_1989 ? 11u : 10u));
    for (const vin::ReportLine& line : result.Report()) {
        FUZZ_CHECK(!line.prefix.empty());
        FUZZ_CHECK(fuzz::ValidUtf8(std::string(line.prefix) + vin::Render(line.value)));
    }

    const vin::Caption& first = result.report[0].value;
    FUZZ_CHECK(first.form == vin::Form::Piece && first.piece == text &&
               fuzz::Inside(first.piece, text));
    const vin::Caption& serial = result.labels[kSerialLabel];
    FUZZ_CHECK(serial.form == vin::Form::Piece && fuzz::Inside(serial.piece, text));
    FUZZ_CHECK(serial.piece == (text.size() > 10 ? text.substr(10) : vin::Text()));
    FUZZ_CHECK(serial.piece.size() <= kLength - 10);

    const std::string verdict = vin::Render(result.labels[kVerdictLabel]);
    Named(verdict);
    FUZZ_CHECK(verdict == vin::JeepCheckDigit(text));
    FUZZ_CHECK(vin::Render(result.report[result.report_lines - 1].value) == verdict);
    CheckDigitAt9(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(fuzz::Replaced(bytes));
    Check(fuzz::Loose(bytes));
    return 0;
}
