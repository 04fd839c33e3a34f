#include "uppercase.h"

#include "upper_case.h"

QValidator::State UpperCaseValidator::validate(QString& input, int& pos) const {
    toUpperInPlace(input);
    if (maxCharacters_ > 0) {
        limitInPlace(input, pos, maxCharacters_);
    }
    return Acceptable;
}

void UpperCaseValidator::toUpperInPlace(QString& text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u < 0x80) {  // the common case, and the whole of a VIN
            if (u >= 'a' && u <= 'z') {
                text[i] = QChar(u - ('a' - 'A'));
            }
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
            const char32_t upper = vin::UpperCase(code);
            if (upper != code) {
                text[i] = QChar(QChar::highSurrogate(upper));
                text[i + 1] = QChar(QChar::lowSurrogate(upper));
            }
            ++i;
            continue;
        }
        // A lone surrogate has no upper case; the library keeps it as it is.
        const char32_t upper = vin::UpperCase(u);
        if (upper != u) {
            text[i] = QChar(static_cast<char16_t>(upper));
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
