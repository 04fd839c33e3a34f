#include <array>
#include <string_view>

#include "pages.h"

namespace vin {

namespace {

struct Start {
    std::string_view prefix;  // world manufacturer code, or its first characters
    std::string_view make;    // page name
};

// No prefix here begins another prefix of a different make, so at most one row fits a text.
constexpr Start kStarts[] = {
    {"WAU", "audi"},       {"WBA", "bmw"},        {"WBS", "bmw"},        {"XTA", "lada"},
    {"VAZ", "lada"},       {"WDB", "mercedes"},   {"SJN", "nissan"},     {"JN1", "nissan"},
    {"VSK", "nissan"},     {"WOL", "opel"},       {"W0L", "opel"},       {"VSX", "opel"},
    {"VSS", "seat"},       {"TMB", "skoda"},      {"JT", "toyota"},      {"WVW", "volkswagen"},
    {"WV1", "volkswagen"}, {"WV2", "volkswagen"}, {"1VW", "volkswagen"}, {"3VW", "volkswagen"},
    {"YV1", "volvo"},      {"XLB", "volvo"},      {"XLD", "volvo"},      {"1J", "jeep"},
    {"2J", "jeep"},        {"3J", "jeep"},        {"4J", "jeep"},
};

struct Resolved {
    std::string_view prefix;
    const Page* page;
};

const std::array<Resolved, std::size(kStarts)>& Resolve() {
    static const auto resolved = [] {
        std::array<Resolved, std::size(kStarts)> out{};
        for (std::size_t i = 0; i < std::size(kStarts); ++i) {
            out[i] = {kStarts[i].prefix, FindPage(kStarts[i].make)};
        }
        return out;
    }();
    return resolved;
}

}  // namespace

const Page* DetectPage(Text text) {
    if (text.empty()) {
        return nullptr;
    }
    const char32_t first = text.front();
    for (const Resolved& start : Resolve()) {
        // The first character rules out nearly every row at once.
        if (static_cast<unsigned char>(start.prefix.front()) == first && start.page != nullptr &&
            Matches(text.substr(0, start.prefix.size()), start.prefix)) {
            return start.page;
        }
    }
    return nullptr;
}

}  // namespace vin
