#include "pages.h"
#include "upper_case.h"

namespace vin {

namespace {

// Upper-cases the text in place; true, when asked, for a change. ASCII first, in one pass
// without branches (a VIN, and the lines of a batch); then the rest, if there is any, by the
// table.
// The rest, by the table: apart, so that the ASCII pass stays small.
[[gnu::noinline]] bool UpperCaseRest(char32_t* text, std::size_t size) {
    return UpperCase(text, size);
}

template <bool kTellChange>
bool UpperCaseBox(char32_t* text, std::size_t size) {
    char32_t all = 0;
    char32_t lower = 0;
    for (char32_t* c = text; c != text + size; ++c) {
        all |= *c;
        if constexpr (kTellChange) {
            lower |= *c - U'a' < 26 ? 1 : 0;
        }
        *c -= *c - U'a' < 26 ? 0x20 : 0;
    }
    if (all < 0x80) [[likely]] {
        return lower != 0;
    }
    return UpperCaseRest(text, size) || lower != 0;
}

}  // namespace

void BoxUpperCase(char32_t* text, std::size_t size, bool* changed) {
    if (changed != nullptr) {
        *changed = UpperCaseBox<true>(text, size);
    } else {
        UpperCaseBox<false>(text, size);
    }
}

std::size_t BoxText(const Page& page, char32_t* text, std::size_t size, bool* changed) {
    // Cut first: upper-casing keeps every position.
    size = BoxLength(page, size);
    BoxUpperCase(text, size, changed);
    return size;
}

void BoxText(const Page& page, std::u32string& text) {
    const std::size_t size = BoxLength(page, text.size());
    if (size != text.size()) [[unlikely]] {
        text.resize(size);
    }
    UpperCaseBox<false>(text.data(), size);
}

std::u32string BoxText(const Page& page, Text text) {
    std::u32string kept(text);
    BoxText(page, kept);
    return kept;
}

}  // namespace vin
