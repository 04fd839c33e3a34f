#include "pages.h"
#include "upper_case.h"

namespace vin {

std::size_t BoxText(const Page& page, char32_t* text, std::size_t size, bool* changed) {
    if (page.max_length != 0 && size > page.max_length) {
        size = page.max_length;  // cut first: upper-casing keeps every position
    }
    // ASCII first, in one pass without branches (a VIN, and the lines of a batch); then the rest,
    // if there is any, by the table.
    char32_t all = 0;
    char32_t lower = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char32_t c = text[i];
        const char32_t is_lower = c - U'a' < 26 ? 1 : 0;
        all |= c;
        lower |= is_lower;
        text[i] = c - (is_lower << 5);
    }
    bool any = lower != 0;
    if (all >= 0x80) {
        any = UpperCase(text, size) || any;
    }
    if (changed != nullptr) {
        *changed = any;
    }
    return size;
}

void BoxText(const Page& page, std::u32string& text) {
    text.resize(BoxText(page, text.data(), text.size()));
}

std::u32string BoxText(const Page& page, Text text) {
    std::u32string kept(text);
    BoxText(page, kept);
    return kept;
}

}  // namespace vin
