// Helpers for decoding UTF-8 test texts through a page and reading its labels by name.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "pages.h"
#include "rules.h"

namespace vin::test {

inline std::u32string U32(std::string_view utf8) {
    std::u32string out;
    EXPECT_TRUE(FromUtf8(utf8, out)) << "not UTF-8: " << utf8;
    return out;
}

// Every label of the page with the caption that the page shows for this text.
inline std::map<std::string, std::string> Captions(const Page& page, std::string_view text) {
    const std::u32string u = U32(text);
    const Result result = Decode(page, u);
    std::map<std::string, std::string> out;
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        out[std::string(page.rows[i].label)] = Render(result.labels[i]);
    }
    return out;
}

// The captions of the six labels of the model block (lblModel, lblType, lblCodePlant, lblFuel,
// lblDoors, lblYears with the page's suffix), in that order.
inline std::vector<std::string> ModelBlockOf(const std::map<std::string, std::string>& captions,
                                             const std::string& suffix) {
    std::vector<std::string> block;
    for (const char* name :
         {"lblModel", "lblType", "lblCodePlant", "lblFuel", "lblDoors", "lblYears"}) {
        block.push_back(captions.at(name + suffix));
    }
    return block;
}

// A named text and the model block that the page shows for it, for tables of cases.
struct ModelCase {
    const char* name;
    const char* text;
    std::vector<std::string> block;

    friend void PrintTo(const ModelCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

inline std::string Padded(std::string_view text, std::size_t width) {
    std::string out(text);
    const std::size_t length = CodePoints(text);
    if (length < width) {
        out.append(width - length, ' ');
    }
    return out;
}

// "KEY" = MEANING
inline std::string KeyedText(std::string_view key, std::string_view meaning) {
    std::string text = "\"";
    text.append(key).append("\" = ").append(meaning);
    return text;
}

}  // namespace vin::test
