/*
 * Checks the detail window, TfmView, from outside: its widgets are found by object name and worked
 * with simulated clicks and keys. Some tests look at a window that is merely built or shown, while
 * those about closing run it modally through execWith, which does its work inside the modal loop
 * and has a timer to end a window that stays open. The maximised state is followed through the
 * toggle button's icon, tooltip and accessible name. Pictures are compared pixel by pixel, or by
 * cache key where it matters which icon is set.
 */
#include "view.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "guide.h"

namespace {

const QString kToFullScreen = QStringLiteral("Во весь экран");
// The space in front is part of the expected hint; the comparisons are exact.
const QString kToNormalSize = QStringLiteral(" В размер окна");

}  // namespace

class ViewTest : public QObject {
    Q_OBJECT

  private:
    // Null when the window has no such button; the first test checks that for sbExit before using
    // it.
    QToolButton* button(const TfmView& view, const char* name) {
        return view.findChild<QToolButton*>(QString::fromLatin1(name));
    }

    // Runs the window modally; `whileShown` runs inside the modal loop and must close it. A
    // window that does not close is closed after a while, and the test fails.
    bool execWith(TfmView& view, const std::function<void()>& whileShown) {
        bool stuck = false;
        // Queued before exec() and run once the modal loop turns, since exec() does not return
        // until the window is closed.
        QTimer::singleShot(0, &view, whileShown);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // The window ignores Escape and close(), so the watchdog ends the loop through done().
        // Stuck is set first and turns the result into false.
        connect(&watchdog, &QTimer::timeout, &view, [&] {
            stuck = true;
            view.done(QDialog::Rejected);
        });
        watchdog.start(3000);
        view.exec();
        return !stuck;
    }

  private slots:
    void looksAsDesigned() {
        TfmView view(TfmGuide::viewTexts());
        QCOMPARE(view.objectName(), QStringLiteral("fmView"));
        QCOMPARE(view.windowTitle(), QStringLiteral("Подробный просмотр"));
        const Qt::WindowFlags flags = view.windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        // Compared for equality, so a close button or a system menu among the hints would fail the
        // test.
        QCOMPARE(flags & ~Qt::WindowType_Mask, Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        // Holds before the first showing; afterwards the window may be smaller by the frame around
        // it.
        QCOMPARE(view.size(), QSize(508, 385));
        for (const char* name : {"pnTool", "pnToolRight", "pnClient", "imWindow", "imMonitor"}) {
            QVERIFY2(view.findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
        }
        QToolButton* exit = button(view, "sbExit");
        QVERIFY(exit != nullptr);
        QCOMPARE(exit->toolTip(), QStringLiteral("Закрыть окно"));
        QCOMPARE(exit->accessibleName(), exit->toolTip());
        QVERIFY(!exit->icon().pixmap(16, 16, QIcon::Disabled).isNull());
        // Pixmaps have no comparison of their own, so their images are compared: a disabled button
        // must look different.
        QVERIFY(exit->icon().pixmap(16, 16, QIcon::Disabled).toImage() !=
                exit->icon().pixmap(16, 16, QIcon::Normal).toImage());
        QVERIFY(!viewButtonIcon().pixmap(16, 16).isNull());
    }

    void memoWrapsWithoutScrollBars() {
        TfmView view(TfmGuide::viewTexts());
        QPlainTextEdit* memo = view.memo();
        QCOMPARE(memo->objectName(), QStringLiteral("Memo1"));
        QVERIFY(!memo->isReadOnly());
        QVERIFY(memo->toPlainText().isEmpty());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Each of the 20 blanks becomes a word with a blank behind it: 120 characters without a
        // line break, hence a single block, and too wide for the memo. More than one line in that
        // block's layout proves the wrapping.
        memo->setPlainText(QString(20, QChar(' ')).replace(QChar(' '), QStringLiteral("слово ")));
        QCoreApplication::processEvents();
        QVERIFY(memo->document()->firstBlock().layout()->lineCount() > 1);
    }

    void sbExitEndsTheModalShowing() {
        TfmView view(TfmGuide::viewTexts());
        bool wasModal = false;
        bool memoHasFocus = false;
        bool escapeKeptItOpen = false;
        bool closeKeptItOpen = false;
        // The states are noted in the lambda and checked after it. A failing QVERIFY inside would
        // merely leave the lambda, with the window still open. The click on sbExit comes last
        // because it ends the loop.
        QVERIFY(execWith(view, [&] {
            wasModal = QApplication::activeModalWidget() == &view && view.isVisible();
            memoHasFocus = view.focusWidget() == view.memo();
            QTest::keyClick(&view, Qt::Key_Escape);
            escapeKeptItOpen = view.isVisible();
            view.close();
            closeKeptItOpen = view.isVisible();
            QTest::mouseClick(button(view, "sbExit"), Qt::LeftButton);
        }));
        QVERIFY(wasModal);
        QVERIFY(memoHasFocus);
        QVERIFY(escapeKeptItOpen);
        QVERIFY(closeKeptItOpen);
        QVERIFY(view.isHidden());
    }

    void toggleComesBackToNormalSize() {
        TfmView view(TfmGuide::viewTexts());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QToolButton* toggle = button(view, "sbResizeWindow");
        // The cache key tells which icon is set: copies of a QIcon share it, so coming back to the
        // same key means the same picture is back.
        const qint64 monitor = toggle->icon().cacheKey();
        const QSize normalSize = view.size();
        QCOMPARE(toggle->toolTip(), kToFullScreen);
        QCOMPARE(toggle->accessibleName(), kToFullScreen);

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(view.isMaximized());
        QCOMPARE(toggle->toolTip(), kToNormalSize);
        QCOMPARE(toggle->accessibleName(), kToNormalSize);
        QVERIFY(toggle->icon().cacheKey() != monitor);

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!view.isMaximized());
        QCOMPARE(toggle->icon().cacheKey(), monitor);
        QCOMPARE(toggle->toolTip(), kToFullScreen);
        QCOMPARE(toggle->accessibleName(), kToFullScreen);
        // The window manager may give the old size back a little later, so the size is waited for,
        // while the state and hints are checked at once.
        QTRY_COMPARE(view.size(), normalSize);
    }

    void closedFullScreenOpensFullScreen() {
        TfmView view(TfmGuide::viewTexts());
        view.memo()->setPlainText(QStringLiteral("отчёт"));
        qint64 window = 0;
        QVERIFY(execWith(view, [&] {
            QTest::mouseClick(button(view, "sbResizeWindow"), Qt::LeftButton);
            window = button(view, "sbResizeWindow")->icon().cacheKey();
            QTest::mouseClick(button(view, "sbExit"), Qt::LeftButton);
        }));
        QVERIFY(view.isHidden());
        bool maximized = false;
        // The same window is run a second time, without touching the toggle: the maximised state,
        // the button's look and the memo's text must all have outlived the closing.
        QVERIFY(execWith(view, [&] {
            maximized = view.isMaximized();
            QTest::mouseClick(button(view, "sbExit"), Qt::LeftButton);
        }));
        QVERIFY(maximized);
        QCOMPARE(button(view, "sbResizeWindow")->icon().cacheKey(), window);
        QCOMPARE(button(view, "sbResizeWindow")->toolTip(), kToNormalSize);
        QCOMPARE(view.memo()->toPlainText(), QStringLiteral("отчёт"));
    }

    // On a screen scaled by 2 a picture is its 16-pixel drawing with every pixel doubled, not
    // the drawing blown up smoothly.
    void picturesStaySharpWhenScaled() {
        TfmView view(TfmGuide::viewTexts());
        for (const QIcon& icon : {button(view, "sbExit")->icon(), viewButtonIcon()}) {
            // The same logical size at two pixel ratios: 16 pixels a side at 1.0 and 32 at 2.0.
            const QImage normal = icon.pixmap(QSize(16, 16), 1.0).toImage();
            QImage scaled = icon.pixmap(QSize(16, 16), 2.0).toImage();
            QCOMPARE(scaled.size(), QSize(32, 32));
            scaled.setDevicePixelRatio(1.0);
            // Fast scaling repeats the nearest pixel, so each one becomes a block of two by two.
            // Smooth scaling would mix colours at the edges and differ. Both sides are brought to
            // one format first, so that the pixels alone decide.
            QCOMPARE(scaled.convertToFormat(QImage::Format_ARGB32),
                     normal.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                         .convertToFormat(QImage::Format_ARGB32));
        }
    }
};

QTEST_MAIN(ViewTest)
#include "view_test.moc"
