// The library's upper-case table (used by the window, the command line's page and the web page)
// against Qt's own per-character upper case, for every code point.
#include "upper_case.h"

#include <QString>
#include <QtTest>

#include "uppercase.h"

namespace {

// What QChar::toUpper makes of one character, kept to its own plane as the edit box keeps it.
char32_t qtUpper(char32_t c) {
    if (c < 0x10000) {
        return QChar(static_cast<char16_t>(c)).toUpper().unicode();
    }
    const char32_t upper = QChar::toUpper(c);
    return QChar::requiresSurrogates(upper) ? upper : c;
}

}  // namespace

class UpperCaseTest : public QObject {
    Q_OBJECT

  private slots:
    void everyCodePointAsQt() {
        int differences = 0;
        QString first;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) {
                continue;
            }
            if (vin::UpperCase(c) != qtUpper(c)) {
                if (differences++ == 0) {
                    first = QString::asprintf("U+%04X: table U+%04X, Qt U+%04X",
                                              unsigned(c),
                                              unsigned(vin::UpperCase(c)),
                                              unsigned(qtUpper(c)));
                }
            }
        }
        // Qt with newer Unicode tables: regenerate with tools/upper-case-table.cpp.
        QVERIFY2(differences == 0, qPrintable(QString::number(differences) + " differ, " + first));
    }

    void editBoxRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ascii") << "wauzzz44zmn012345"
                               << "WAUZZZ44ZMN012345";
        QTest::newRow("sharp s stays") << "waußü"
                                       << "WAUßÜ";
        QTest::newRow("cyrillic") << "хта21099ёщ"
                                  << "ХТА21099ЁЩ";
        QTest::newRow("greek final sigma") << "ςάΐ"
                                           << "ΣΆΐ";
        QTest::newRow("supplementary") << QString::fromUcs4(U"\U00010428x\U0001E922")
                                       << QString::fromUcs4(U"\U00010400X\U0001E900");
        // Past a thousand characters beyond ASCII, a pair, then ASCII again.
        QTest::newRow("long, then a pair")
            << QString(QChar(0x0436)).repeated(1023) + QString::fromUcs4(U"\U00010428x")
            << QString(QChar(0x0416)).repeated(1023) + QString::fromUcs4(U"\U00010400X");
        QTest::newRow("lone surrogates") << QString(QChar(0xD801)) + "a" + QChar(0xDC28)
                                         << QString(QChar(0xD801)) + "A" + QChar(0xDC28);
    }
    void editBoxRule() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QString text = typed;
        UpperCaseValidator::toUpperInPlace(text);
        QCOMPARE(text, shown);
    }
};

QTEST_APPLESS_MAIN(UpperCaseTest)
#include "upper_case_test.moc"
