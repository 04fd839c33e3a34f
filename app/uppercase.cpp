#include "uppercase.h"

#include <string>

#include "upper_case.h"

void appendCodePoints(QStringView text, std::u32string& out) {
    out.reserve(out.size() + static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(c, text.at(++i)));
        } else {
            out.push_back(c.unicode());
        }
    }
}

QValidator::State UpperCaseValidator::validate(QString& input, int& pos) const {
    toUpperInPlace(input);
    if (maxCharacters_ > 0) {
        limitInPlace(input, pos, maxCharacters_);
    }
    return Acceptable;
}

void UpperCaseValidator::toUpperInPlace(QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i < n; ++i) {  // ASCII, the common case and the whole of a VIN, without the table
        const char16_t u = text.at(i).unicode();
        if (u >= 0x80) {
            break;
        }
        if (u >= 'a' && u <= 'z') {
            text[i] = QChar(u - ('a' - 'A'));
        }
    }
    if (i == n) {
        return;
    }
    // The rest as code points through the library's table: a pair is one code point, a lone
    // surrogate one too, kept as it is (it has no upper case).
    std::u32string rest;
    appendCodePoints(QStringView(text).sliced(i), rest);
    if (!vin::UpperCase(rest)) {
        return;
    }
    // Every character keeps its plane, so each goes back into the code units it came from.
    for (const char32_t c : rest) {
        if (QChar::requiresSurrogates(c)) {
            text[i++] = QChar(QChar::highSurrogate(c));
            text[i++] = QChar(QChar::lowSurrogate(c));
        } else {
            text[i++] = QChar(static_cast<char16_t>(c));
        }
    }
}

namespace {

// Whether the code units at i - 1 and i are the two halves of one pair.
bool pairEndsAt(const QString& text, qsizetype i) {
    return i >= 1 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate();
}

}  // namespace

void UpperCaseValidator::limitInPlace(QString& text, int& cursor, int maxCharacters) {
    // A pair counts once; a lone surrogate is one character, as the decoders read it.
    qsizetype characters = text.size();
    if (characters <= maxCharacters) {
        return;  // a text this short cannot have too many
    }
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (pairEndsAt(text, i)) {
            --characters;
        }
    }
    qsizetype excess = characters - maxCharacters;
    if (excess <= 0) {
        return;
    }
    // The characters just before the cursor, one whole character at a time.
    qsizetype end = qBound(qsizetype(0), qsizetype(cursor), text.size());
    qsizetype start = end;
    while (excess > 0 && start > 0) {
        start -= pairEndsAt(text, start - 1) ? 2 : 1;
        --excess;
    }
    text.remove(start, end - start);
    cursor = static_cast<int>(start);
    // Then the end of the text.
    qsizetype cut = text.size();
    while (excess > 0 && cut > 0) {
        cut -= pairEndsAt(text, cut - 1) ? 2 : 1;
        --excess;
    }
    text.truncate(cut);
    cursor = static_cast<int>(qMin(qsizetype(cursor), text.size()));
}
