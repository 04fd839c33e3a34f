// The window icon is compiled into the program at every size the desktop asks for, and its
// pixels are those of the PNGs that the icon theme gets.
#include "icon.h"

#include <QImage>
#include <QtTest>

class IconTest : public QObject {
    Q_OBJECT

  private slots:
    void everySizeIsThere_data() {
        QTest::addColumn<int>("size");
        for (const int size : kIconSizes) {
            QTest::newRow(QByteArray::number(size).constData()) << size;
        }
    }
    void everySizeIsThere() {
        QFETCH(int, size);
        const QImage image(QStringLiteral(":/icons/%1x%1/vin-decoder.png").arg(size));
        QCOMPARE(image.size(), QSize(size, size));
        // Drawn, not blank: its middle is opaque.
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        QCOMPARE(vinApplicationIcon().pixmap(size, size).size(), QSize(size, size));
        // The window icon's pixels, compiled in, are the PNG's.
        QCOMPARE(vinApplicationIcon()
                     .pixmap(size, size)
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QVERIFY(vinApplicationIcon().availableSizes().contains(QSize(size, size)));
    }
};

QTEST_MAIN(IconTest)
#include "icon_test.moc"
