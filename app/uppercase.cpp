#include "uppercase.h"

#include <array>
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
    const QChar* read = text.constData();
    qsizetype i = 0;
    // ASCII, the common case and the whole of a VIN, without the table; the text is detached
    // only when something changes.
    for (; i < n && read[i].unicode() < 0x80; ++i) {
        const char16_t u = read[i].unicode();
        if (u >= 'a' && u <= 'z') {
            text[i] = QChar(u - ('a' - 'A'));
            read = text.constData();
        }
    }
    if (i == n) {
        return;
    }
    // The rest as code points through the library's table, a piece at a time (no allocation for
    // a long paste): a pair is one code point, a lone surrogate one too, kept as it is (it has no
    // upper case). Every character keeps its plane, so each goes back into the code units it
    // came from.
    constexpr std::size_t kPiece = 1024;
    std::array<char32_t, kPiece> piece{};
    while (i < n) {
        const qsizetype from = i;
        std::size_t size = 0;
        for (; size < kPiece && i < n; ++size, ++i) {
            const QChar c = read[i];
            if (c.isHighSurrogate() && i + 1 < n && read[i + 1].isLowSurrogate()) {
                piece[size] = QChar::surrogateToUcs4(c, read[i + 1]);
                ++i;
            } else {
                piece[size] = c.unicode();
            }
        }
        if (!vin::UpperCase(piece.data(), size)) {
            continue;
        }
        QChar* unit = text.data() + from;
        read = text.constData();
        for (std::size_t k = 0; k < size; ++k) {
            const char32_t c = piece[k];
            if (QChar::requiresSurrogates(c)) {
                *unit++ = QChar(QChar::highSurrogate(c));
                *unit++ = QChar(QChar::lowSurrogate(c));
            } else {
                *unit++ = QChar(static_cast<char16_t>(c));
            }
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
