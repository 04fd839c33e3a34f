// The library's text edge over any bytes. What must hold whatever the bytes:
// - the replacing read, encoded again, is the replacing copy of the bytes, which is valid UTF-8;
//   the strict read stops where the replacing one first replaces, and both say whether the bytes
//   are valid as IsValidUtf8 does; valid bytes come back byte for byte and CodePoints counts them;
// - JSON escaping of valid bytes and of their code points gives the same bytes, which read back
//   as a JSON string give the text;
// - the visible form holds no control character and ends every escape within the text;
// - JSON escaping of any code points writes the same into a raw buffer as into a string;
// - the box's text is the page's cut with each character its one upper case by the table.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "pages.h"
#include "support.h"
#include "upper_case.h"
#include "utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::u32string replaced;
    const bool valid = vin::DecodeUtf8(bytes, replaced, vin::Invalid::Replace);
    const std::string copy = vin::Utf8Replacing(bytes);
    FUZZ_CHECK(vin::ToUtf8(replaced) == copy);
    FUZZ_CHECK(fuzz::ValidUtf8(copy));
    FUZZ_CHECK(valid == vin::IsValidUtf8(bytes));
    FUZZ_CHECK(replaced == fuzz::Replaced(bytes));
    std::u32string strict;
    FUZZ_CHECK(vin::FromUtf8(bytes, strict) == valid);
    FUZZ_CHECK(strict.size() <= replaced.size() && replaced.compare(0, strict.size(), strict) == 0);
    FUZZ_CHECK(valid == (strict.size() == replaced.size()));
    if (!valid) {
        FUZZ_CHECK(replaced[strict.size()] == vin::kReplacementCharacter);
    } else {
        FUZZ_CHECK(copy == bytes);
        FUZZ_CHECK(vin::CodePoints(bytes) == replaced.size());
    }

    // JSON: bytes and code points alike, and read back.
    std::string from_bytes = "\"";
    vin::AppendJsonEscaped(from_bytes, copy);
    from_bytes.push_back('"');
    std::string from_text = "\"";
    vin::AppendJsonEscaped(from_text, vin::Text(replaced));
    from_text.push_back('"');
    FUZZ_CHECK(from_bytes == from_text);
    FUZZ_CHECK(nlohmann::json::parse(from_bytes).get<std::string>() == copy);

    // The visible form.
    const std::string visible = vin::Visible(vin::Text(replaced));
    for (const char32_t c : fuzz::Loose(visible)) {
        FUZZ_CHECK(!vin::IsControl(c));
    }
    FUZZ_CHECK(vin::Visible(copy) == visible);

    // Code points that are no scalar value (lone surrogates and more) come through too: the raw
    // buffer and the string get the same bytes.
    const std::u32string loose = fuzz::Loose(bytes);
    std::string edge;
    vin::AppendJsonEscaped(edge, vin::Text(loose));
    std::vector<char> room(loose.size() * vin::kLongestJsonEscape + 1);
    const char* const end = vin::WriteJsonEscaped(room.data(), vin::Text(loose));
    FUZZ_CHECK(std::string_view(room.data(), static_cast<std::size_t>(end - room.data())) == edge);

    // The box's text: the page's cut, each character its one upper case by the table, and the
    // same in its two steps.
    for (const vin::Page* page : vin::Pages()) {
        const std::u32string boxed = vin::BoxText(*page, vin::Text(loose));
        const std::size_t kept = vin::BoxLength(*page, loose.size());
        FUZZ_CHECK(boxed.size() == kept);
        for (std::size_t i = 0; i < kept; ++i) {
            FUZZ_CHECK(boxed[i] == vin::UpperCase(loose[i]));
        }
        std::u32string upper = loose;
        vin::BoxUpperCase(upper.data(), upper.size());
        FUZZ_CHECK(vin::Text(upper).substr(0, kept) == vin::Text(boxed));
    }
    return 0;
}
