#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "guide.h"
#include "view.h"

// The JEEP page through the real main window: typing decodes into the labels and the report,
// and the view button shows the report in the detailed view window.
class JeepPageTest : public QObject {
    Q_OBJECT

  private:
    template <typename T>
    T* find(const char* name) {
        T* widget = guide_->findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            qFatal("no widget %s", name);
        }
        return widget;
    }
    QString label(const char* name) { return find<QLabel>(name)->text(); }
    QStringList memoLines() {
        return find<QPlainTextEdit>("Memo1")->toPlainText().split(QChar('\n'));
    }

    // Clicks sbView and reports what the window held while it was shown modally; sbExit closes
    // it, or after a while the test does and marks it stuck.
    QString openWithView(bool* modal) {
        auto* view = find<TfmView>("fmView");
        QString shown;
        QTimer::singleShot(0, view, [&] {
            *modal = QApplication::activeModalWidget() == view && view->isVisible();
            shown = view->memo()->toPlainText();
            QTest::mouseClick(view->findChild<QToolButton*>("sbExit"), Qt::LeftButton);
        });
        QTimer::singleShot(3000, view, [this, view] {
            stuck_ = view->isVisible();
            view->done(QDialog::Rejected);
        });
        QTest::mouseClick(find<QToolButton>("sbView"), Qt::LeftButton);
        return shown;
    }

    TfmGuide* guide_ = nullptr;
    bool stuck_ = false;

  private slots:
    void init() {
        stuck_ = false;
        guide_ = new TfmGuide;
        guide_->show();
        QVERIFY(QTest::qWaitForWindowExposed(guide_));
    }
    void cleanup() { delete guide_; }

    void viewBeforeTypingIsEmpty() {
        bool modal = false;
        QCOMPARE(openWithView(&modal), QString());
        QVERIFY(modal);
        QVERIFY(!stuck_);
        QVERIFY(find<TfmView>("fmView")->isHidden());
    }

    void typingDecodesIntoLabelsAndReport() {
        auto* edit = find<QLineEdit>("edJeep");
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("1j4gz58sx"));
        QCOMPARE(edit->text(), QStringLiteral("1J4GZ58SX"));
        QCOMPARE(label("lbTransm"), QStringLiteral("автоматическая (раздаточная коробка NP231)"));
        QCOMPARE(label("lbYear"), QStringLiteral("0"));
        QCOMPARE(memoLines().size(), 10);

        QTest::keyClicks(edit, QStringLiteral("vc123456"));
        QCOMPARE(label("lbTruck"), QStringLiteral("Grand Cherokee - полноприводный, левый руль"));
        QCOMPARE(label("lbSeries"), QStringLiteral("Laredo"));
        QCOMPARE(label("lbTransm"), QStringLiteral("нет данных"));
        QCOMPARE(label("lbSerNum"), QStringLiteral("C123456"));
        QCOMPARE(label("lbCheckResult"), QStringLiteral("прошла проверку"));
        const QStringList lines = memoLines();
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.first(), QStringLiteral("VIN-код: 1J4GZ58SXVC123456"));
        QCOMPARE(lines.at(3), QStringLiteral("Модификация: Laredo"));
        QCOMPARE(lines.last(), QStringLiteral("Контрольная цифра: прошла проверку"));

        bool modal = false;
        QCOMPARE(openWithView(&modal), lines.join(QChar('\n')));
        QVERIFY(modal);
        QVERIFY(!stuck_);
        QCOMPARE(edit->text(), QStringLiteral("1J4GZ58SXVC123456"));  // no decoding on opening
    }

    void oldLayoutModelLine() {
        QTest::keyClicks(find<QLineEdit>("edJeep"), QStringLiteral("1JCWR7826GT123456"));
        QCOMPARE(label("lbTruck"), QStringLiteral("CHEROKEE (XJ) - полноприводный,  4-дверный"));
        QCOMPARE(memoLines().at(2),
                 QStringLiteral("Модель: CHEROKEE (XJ) - полноприводный,  4-дверный"));
    }

    // Six characters read in the layout before 1989, whose model lines have two-character keys:
    // the one character at position 6 names none, though it is a model line from 1989.
    void sixCharactersNameNoModelLine() {
        auto* edit = find<QLineEdit>("edJeep");
        QTest::keyClicks(edit, QStringLiteral("1j4gzw"));
        QCOMPARE(edit->text(), QStringLiteral("1J4GZW"));
        QCOMPARE(label("lbTruck"), QStringLiteral("нет данных"));
        QCOMPARE(memoLines().size(), 10);
        QCOMPARE(memoLines().at(2), QStringLiteral("Модель: нет данных"));
        QCOMPARE(label("lbTransm"), QStringLiteral("автоматическая (раздаточная коробка NP231)"));
        // The seventh character makes a key of two.
        QTest::keyClicks(edit, QStringLiteral("7"));
        QCOMPARE(label("lbTruck"), QStringLiteral("нет данных"));  // W7 is no key either
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QStringLiteral("87"));
        QCOMPARE(label("lbTruck"), QStringLiteral("CJ-7"));
    }
};

QTEST_MAIN(JeepPageTest)
#include "jeep_page_test.moc"
