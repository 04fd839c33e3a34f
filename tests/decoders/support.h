// Helpers for decoding UTF-8 test texts through a page and reading its labels by name.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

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
