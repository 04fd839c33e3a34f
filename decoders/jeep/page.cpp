#include <charconv>
#include <vector>

#include "jeep/jeep.h"
#include "jeep/tables.h"
#include "pages.h"

namespace vin {

namespace {

constexpr Row kRows[] = {
    {"Производитель: ", "lbMake", {"manufacturer"}},
    {"Модель :", "lbTruck", {"model"}},
    {"Модификация :", "lbSeries", {"series"}},
    {"Трансмиссия  :", "lbTransm", {"transmission"}},
    {"Кузов :", "lbBody", {"body"}},
    {"Двигатель:", "lbEngine", {"engine"}},
    {"Сборочный завод:", "lbPlant", {"plant"}},
    {"Страна:", "lbCountry", {"country"}},
    {"Модельный год:", "lbYear", {"model_year"}},
    {"Серийный номер:", "lbSerNum", {"serial_number"}},
    {"Контрольная цифра :", "lbCheckResult", {"check_digit_result"}},
};

constexpr LabelIndex L(std::string_view name) {
    return IndexOf(kRows, name);
}

constexpr LabelIndex kMake = L("lbMake");
constexpr LabelIndex kTruck = L("lbTruck");
constexpr LabelIndex kSeries = L("lbSeries");
constexpr LabelIndex kTransm = L("lbTransm");
constexpr LabelIndex kBody = L("lbBody");
constexpr LabelIndex kEngine = L("lbEngine");
constexpr LabelIndex kPlant = L("lbPlant");
constexpr LabelIndex kCountry = L("lbCountry");
constexpr LabelIndex kYear = L("lbYear");
constexpr LabelIndex kSerNum = L("lbSerNum");
constexpr LabelIndex kCheckResult = L("lbCheckResult");

// The model line of the layout before 1989: the model and body code at positions 6 and 7.
constexpr Window kOldModelLine{6, 2};

// The model line of the layout before 1989 knows only its two-character keys: a piece cut short
// by the end of the text must not find a one-letter model line of the layout from 1989.
std::string_view OldModelLine(Text text) {
    const Text key = Cut(text, kOldModelLine);
    return key.size() == kOldModelLine.length ? JeepModelLine(key) : kNoData;
}
// The serial number: from the plant character at position 11 to the end of the text.
constexpr std::size_t kSerialStart = 11;

// What the year label shows when position 10 names no year.
constexpr std::string_view kNoYear = "0";

// A full VIN's serial number, to size its label.
constexpr Text kWidestSerial = U"WWWWWWW";

Text SerialNumber(Text text) {
    return text.size() >= kSerialStart ? text.substr(kSerialStart - 1) : Text();
}

class Report {
  public:
    explicit Report(Result& result) : result_(result) { result_.report_lines = 0; }

    void Line(std::string_view prefix, Caption value) {
        result_.report[result_.report_lines++] = {prefix, value};
    }
    // A line whose value the label shows too.
    void Line(std::string_view prefix, LabelIndex label, const Caption& value) {
        Line(prefix, value);
        result_.labels[label] = value;
    }

  private:
    Result& result_;
};

// Every caption a JEEP label can show besides the no-data text.
std::vector<Caption> JeepCaptions(LabelIndex label) {
    std::vector<Caption> out;
    const auto add = [&out](std::span<const jeep::TextRow> rows) {
        for (const jeep::TextRow& row : rows) {
            out.push_back(Caption::Of(row.text));
        }
    };
    switch (label) {
        case kMake:
            add(jeep::kMakes);
            break;
        case kTruck:
            add(jeep::kModelLines);
            break;
        case kSeries:
            add(jeep::kSeriesY);
            add(jeep::kSeriesXZ);
            add(jeep::kSeriesW);
            add(jeep::kSeriesOther);
            break;
        case kTransm:
            add(jeep::kTransmissions);
            break;
        case kBody:
            add(jeep::kBodies);
            break;
        case kEngine:
            for (const jeep::EngineRow& row : jeep::kEngines) {
                out.push_back(Caption::Of(row.text));
            }
            break;
        case kPlant:
            add(jeep::kPlants);
            break;
        case kCountry:
            add(jeep::kCountries);
            break;
        case kYear:
            out.push_back(Caption::Of(kNoYear));
            add(jeep::kModelYears);
            break;
        case kSerNum:
            out.push_back(Caption::OfPiece(kWidestSerial));
            break;
        case kCheckResult:
            for (std::string_view verdict : jeep::kMustBe) {
                out.push_back(Caption::Of(verdict));
            }
            out.push_back(Caption::Of(jeep::kMustBeX));
            out.push_back(Caption::Of(jeep::kPassed));
            break;
        default:
            break;
    }
    return out;
}

constexpr char kNote[] =
    "Jeep Cherokee:\r"
    "1. В левом нижнем углу лобового стекла, специальное окошко.\r"
    "2. Под капотом, с водительской и пассажирской стороны.\r"
    "3. На водительской двери, внизу, в торце - заламинированная бумажка.\r"
    "\r"
    "\r"
    "Grand Cherokee:\r"
    "1. В левом нижнем углу лобового стекла, специальное окошко.\r"
    "2. Под задним бампером, в левой части с помощью зеркала, на кузове.\r"
    "3. В передней двери (водительской)- снять накладку под ручкой открывания двери и глядеть "
    "влево вниз - должна быть бумажка с VIN.\r"
    "4. Под торпедой, справа где расположены предохранители - бумажка.\r"
    "5. На водительской двери, внизу, в торце - заламинированная бумажка.\r"
    "6. Под радиатором, в центре - с помощью специального зеркала.\r"
    "7. Под правым задним сиденьем (не у всех).";

}  // namespace

void DecodeJeep(Text text, Result& result) {
    // The model year decides the layout; a text that names no year reads as before 1989.
    std::string_view year_text = JeepModelYear(JeepCharAt(text, 10));
    int year = 0;
    if (std::from_chars(year_text.data(), year_text.data() + year_text.size(), year).ec !=
        std::errc()) {
        year_text = kNoYear;
        year = 0;
    }
    const bool from_1989 = year > 1988;

    const std::string_view country = JeepCountry(JeepCharAt(text, 1));
    const std::string_view make = JeepMake(JeepCharAt(text, 2));
    const std::string_view plant = JeepPlant(JeepCharAt(text, 11));
    const std::string_view verdict = JeepCheckDigit(text);
    const Text serial = SerialNumber(text);

    Report report(result);
    report.Line("VIN-код: ", Caption::OfPiece(text));
    report.Line("Производитель: ", kMake, Caption::Of(make));
    if (from_1989) {
        const char32_t model_line = JeepCharAt(text, 5);
        report.Line("Модель: ", kTruck, Caption::Of(JeepModelLine(Text(&model_line, 1))));
        report.Line(
            "Модификация: ", kSeries, Caption::Of(JeepSeries(JeepCharAt(text, 6), model_line)));
        report.Line("Кузов: ", kBody, Caption::Of(JeepBody(JeepCharAt(text, 7))));
        report.Line("Двигатель: ", kEngine, Caption::Of(JeepEngine(JeepCharAt(text, 8), year)));
        result.labels[kTransm] = Caption::NoData();
    } else {
        report.Line("Модель: ", kTruck, Caption::Of(OldModelLine(text)));
        report.Line("Трансмиссия (раздаточная коробка): ",
                    kTransm,
                    Caption::Of(JeepTransmission(JeepCharAt(text, 5))));
        report.Line("Двигатель: ", kEngine, Caption::Of(JeepEngine(JeepCharAt(text, 4), year)));
        result.labels[kSeries] = Caption::NoData();
        result.labels[kBody] = Caption::NoData();
    }
    report.Line("Сборочный завод: ", kPlant, Caption::Of(plant));
    report.Line("Страна: ", kCountry, Caption::Of(country));
    report.Line("Модельный год: ", kYear, Caption::Of(year_text));
    report.Line("Серийный номер: ", kSerNum, Caption::OfPiece(serial));
    report.Line("Контрольная цифра: ", kCheckResult, Caption::Of(verdict));
}

const Page kJeep = {
    .name = "jeep",
    .tab = "JEEP",
    .heading = "Расшифровка VIN-номера JEEP",
    .max_length = 17,
    .rows = kRows,
    .note = kNote,
    .decode = DecodeJeep,
    .captions_of = JeepCaptions,
};

}  // namespace vin
