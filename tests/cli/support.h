// What the command-line tests share: JSON lines, encodings and the page's own decode.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vindecode::test {

using Json = nlohmann::ordered_json;

// One JSON value per line; every line must end with a line feed.
inline std::vector<Json> JsonLines(const std::string& out) {
    std::vector<Json> records;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "last record without a line end";
        const std::string line = out.substr(start, end - start);
        records.push_back(Json::parse(line));  // throws on a malformed record
        start = end == std::string::npos ? out.size() : end + 1;
    }
    return records;
}

inline std::string AsciiUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// The C library's converter.
inline std::string Convert(const char* to, const char* from, const std::string& in) {
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << from << " to " << to;
    std::string out(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char* dst = out.data();
    std::size_t dst_left = out.size();
    const std::size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    EXPECT_NE(done, static_cast<std::size_t>(-1)) << "not convertible from " << from;
    out.resize(out.size() - dst_left);
    return out;
}

inline std::string Cp1251(const std::string& utf8) {
    return Convert("CP1251", "UTF-8", utf8);
}

}  // namespace vindecode::test
