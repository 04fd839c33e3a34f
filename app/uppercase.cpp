#include "uppercase.h"

#include <string>

#include "upper_case.h"

void appendCodePoints(QStringView text, std::u32string& out) {
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(text.size()));
    char32_t* p = out.data() + start;
    const QChar* c = text.data();
    const QChar* const end = c + text.size();
    for (; c != end; ++c) {
        if (c->isHighSurrogate() && c + 1 != end && (c + 1)->isLowSurrogate()) {
            *p++ = QChar::surrogateToUcs4(*c, *(c + 1));
            ++c;
        } else {
            *p++ = c->unicode();
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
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
    // Read where the text stands; written (and so detached) only where a character changes.
    const QChar* read = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = read[i].unicode();
        char16_t upper = u;
        if (u < 0x80) {  // the common case, and the whole of a VIN, without the table
            if (u < 'a' || u > 'z') {
                continue;
            }
            upper = static_cast<char16_t>(u - ('a' - 'A'));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && read[i + 1].isLowSurrogate()) {
            // A pair is one code point; its capital lies in its own plane (the table says so),
            // so it goes back into the two units it came from.
            const char32_t code = QChar::surrogateToUcs4(u, read[i + 1].unicode());
            const char32_t capital = vin::UpperCase(code);
            if (capital != code) {
                text[i] = QChar(QChar::highSurrogate(capital));
                text[i + 1] = QChar(QChar::lowSurrogate(capital));
                read = text.constData();
            }
            ++i;
            continue;
        } else {
            // The library's table; a lone surrogate has no upper case and stays as it is.
            const char32_t capital = vin::UpperCase(u);
            if (capital == u) {
                continue;
            }
            upper = static_cast<char16_t>(capital);
        }
        text[i] = QChar(upper);
        read = text.constData();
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
