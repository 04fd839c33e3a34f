#include "uppercase.h"

#include "upper_case.h"

QValidator::State UpperCaseValidator::validate(QString& input, int& /*pos*/) const {
    toUpperInPlace(input);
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
