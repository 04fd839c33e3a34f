/*
 * Rebuilds flowing paragraphs from hard-wrapped note text. The note is decoded to code points
 * first, so that blanks and letter case can be tested per character, then each line is trimmed and
 * joined to the paragraph in progress, which is encoded back to UTF-8 when it ends.
 */
#include "note.h"

#include "rules.h"
#include "upper_case.h"

namespace vin {

namespace {

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u00A0';
}

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// A letter with a capital of its own.
bool IsLower(char32_t c) {
    return UpperCase(c) != c;
}

Text Trimmed(Text line) {
    while (!line.empty() && IsBlank(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && IsBlank(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// "1. " or "12) ": the start of an item of a numbered list.
bool StartsItem(Text line) {
    // The blank after the mark is required, so "1.6 SLX" starts no item. The size test comes
    // before both reads past the digits.
    std::size_t i = 0;
    while (i < line.size() && IsDigit(line[i])) {
        ++i;
    }
    return i > 0 && i + 1 < line.size() && (line[i] == U'.' || line[i] == U')') &&
           IsBlank(line[i + 1]);
}

void Append(std::string& out, Text text) {
    for (const char32_t c : text) {
        AppendUtf8(out, c);
    }
}

}  // namespace

std::vector<std::string> NoteParagraphs(std::string_view note) {
    std::u32string text;
    FromUtf8(note, text);  // the notes are the library's own UTF-8

    std::vector<std::string> paragraphs;
    std::u32string paragraph;  // the lines so far, joined
    const auto end_paragraph = [&] {
        if (!paragraph.empty()) {
            paragraphs.emplace_back();
            Append(paragraphs.back(), paragraph);
            paragraph.clear();
        }
    };

    Text rest = text;
    while (true) {
        const std::size_t cr = rest.find(U'\r');
        const Text line = Trimmed(rest.substr(0, cr));
        if (line.empty()) {
            end_paragraph();
        } else if (paragraph.empty()) {
            paragraph.assign(line);
        } else if (StartsItem(line)) {
            paragraph.push_back(U'\n');
            paragraph.append(line);
        } else if (paragraph.size() >= 2 && paragraph.back() == U'-' &&
                   !IsBlank(paragraph[paragraph.size() - 2])) {
            // "ко-" before "робке" gives "коробке"; a digit has no capital, so "3-" keeps its
            // hyphen.
            if (IsLower(paragraph[paragraph.size() - 2]) && IsLower(line.front())) {
                paragraph.pop_back();
            }
            paragraph.append(line);
        } else {
            // A hyphen after a blank is a dash and also comes here, keeping blanks on both sides.
            paragraph.push_back(U' ');
            paragraph.append(line);
        }
        // Leave before the removal below: npos + 1 wraps to 0, and the loop would never end.
        if (cr == Text::npos) {
            break;
        }
        rest.remove_prefix(cr + 1);
    }
    end_paragraph();
    return paragraphs;
}

}  // namespace vin
