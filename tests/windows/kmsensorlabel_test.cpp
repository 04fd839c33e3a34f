// The hover link label: its look while the pointer passes over it, its properties, and the two
// footer links of the main window.
#include "kmsensorlabel.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "guide.h"

namespace {

using Styles = TKmSensorLabel::FontStyles;

// The Write steps go through the hover property setters, while ChangeFont sets the label's
// ordinary font and palette. send() carries them all out.
enum class Step { Enter, Leave, WriteOnColor, WriteOnSize, WriteOnName, WriteOnStyle, ChangeFont };

// What the label shows: its font and its text colour.
struct Look {
    QString family;
    int pointSize;  // -1 for a font sized in pixels
    int pixelSize;  // -1 for a font sized in points
    Styles style;
    QColor color;

    // Memberwise, so the unit of the size counts too: a 15 px font has point size -1 and cannot
    // equal a look sized in points.
    bool operator==(const Look&) const = default;
};

// Reads the label's effective font and palette rather than its hover properties, so a comparison
// tells what is displayed and not merely what was stored.
Look lookOf(const QLabel& label) {
    const QFont font = label.font();
    Styles style;
    style.setFlag(TKmSensorLabel::Bold, font.bold());
    style.setFlag(TKmSensorLabel::Italic, font.italic());
    style.setFlag(TKmSensorLabel::Underline, font.underline());
    style.setFlag(TKmSensorLabel::StrikeOut, font.strikeOut());
    // QFont::family() gives the family that was asked for, not the one the system matched, so the
    // comparison does not depend on which fonts are installed.
    return {font.family(),
            font.pointSize(),
            font.pixelSize(),
            style,
            label.palette().color(QPalette::WindowText)};
}

// Text for the failure message in hover(), with the colour as #rrggbb: kNormal's reads #006400.
QByteArray describe(const Look& look) {
    return QStringLiteral("%1, %2 pt, %3 px, style %4, %5")
        .arg(look.family)
        .arg(look.pointSize)
        .arg(look.pixelSize)
        .arg(int(look.style))
        .arg(look.color.name())
        .toUtf8();
}

// The label's own look, and the look that its hover properties give it.
const Look kNormal{"DejaVu Serif", -1, 15, TKmSensorLabel::Bold, QColor(0x00, 0x64, 0x00)};
// Differs from kNormal in every field, even in the unit of its size (20 pt against 15 px), so any
// attribute that is not applied, or not put back, makes the looks unequal.
const Look kHover{"DejaVu Sans Mono",
                  20,
                  -1,
                  TKmSensorLabel::Italic | TKmSensorLabel::Underline,
                  QColor(0xff, 0x00, 0x00)};
// A font and colour set on the label directly while the pointer is over it.
const Look kChanged{"Liberation Sans", 30, -1, TKmSensorLabel::StrikeOut, QColor(0xff, 0x00, 0xff)};

// The values that the Write steps give the hover properties.
const QColor kBlue(0x00, 0x00, 0xff);
// Neither kHover's 20 nor kChanged's 30, so the write shows in both scripts that use it.
constexpr int kBigSize = 24;
const QString kOtherName = QStringLiteral("DejaVu Sans");
// Has no flag in common with kHover's italic and underline, so writing it must clear the old flags
// as well as set the new ones.
const Styles kOtherStyle = TKmSensorLabel::Bold | TKmSensorLabel::StrikeOut;

// Takes the look by value, so the constant passed in stays as it was.
Look with(Look look, QColor color) {
    look.color = color;
    return look;
}

// The reverse of lookOf() except for the colour, which a QFont does not hold; callers put that in
// the palette themselves.
QFont fontOf(const Look& look) {
    QFont font(look.family);
    // Setting one unit discards the other, so a single setter is called. kNormal has 15 px and
    // goes this way; kHover has -1 here and gets its 20 pt below.
    if (look.pixelSize > 0) {
        font.setPixelSize(look.pixelSize);
    } else {
        font.setPointSize(look.pointSize);
    }
    font.setBold(look.style.testFlag(TKmSensorLabel::Bold));
    font.setItalic(look.style.testFlag(TKmSensorLabel::Italic));
    font.setUnderline(look.style.testFlag(TKmSensorLabel::Underline));
    font.setStrikeOut(look.style.testFlag(TKmSensorLabel::StrikeOut));
    return font;
}

// Performs one step synchronously: sendEvent() returns after the label has handled the event, so
// the caller can check the look at once, without an event loop or a real pointer.
void send(TKmSensorLabel& label, Step step) {
    switch (step) {
        case Step::Enter: {
            // The same point serves as the position in the label and in its window, because the
            // label is never moved from its parent's origin.
            const QPointF inside(2, 2);
            QEnterEvent event(inside, inside, label.mapToGlobal(inside));
            QApplication::sendEvent(&label, &event);
            break;
        }
        case Step::Leave: {
            QEvent event(QEvent::Leave);
            QApplication::sendEvent(&label, &event);
            break;
        }
        case Step::WriteOnColor:
            label.setOnColor(kBlue);
            break;
        case Step::WriteOnSize:
            label.setOnSize(kBigSize);
            break;
        case Step::WriteOnName:
            label.setOnName(kOtherName);
            break;
        case Step::WriteOnStyle:
            label.setOnStyle(kOtherStyle);
            break;
        // Font and colour change in one step, since kChanged describes both. The palette starts
        // from the label's current one, so its other colours stay.
        case Step::ChangeFont: {
            label.setFont(fontOf(kChanged));
            QPalette palette = label.palette();
            palette.setColor(QPalette::WindowText, kChanged.color);
            label.setPalette(palette);
            break;
        }
    }
}

void sendEnter(TKmSensorLabel& label) {
    send(label, Step::Enter);
}
void sendLeave(TKmSensorLabel& label) {
    send(label, Step::Leave);
}

// Each step and the look that the label must show after it.
using Script = QList<std::pair<Step, Look>>;

}  // namespace

// Lets a script travel through a test data column. The macro belongs at global scope, and the
// alias keeps the comma of the pair type out of the macro's argument.
Q_DECLARE_METATYPE(Script)

// Stands in for the browser and the mail program.
class UrlCatcher : public QObject {
    Q_OBJECT

  public:
    // In the order of opening and with repeats kept, so a link that opens twice leaves two
    // entries.
    QList<QUrl> urls;

  public slots:
    // QDesktopServices calls this slot by the name given in initTestCase(), so a rename here must
    // be made there too; the compiler would not notice a mismatch.
    void open(const QUrl& url) { urls.append(url); }
};

// A slot ending in _data supplies the rows for the test of the same name. The URL handlers stay
// registered for the whole run, and the list of caught URLs is emptied between rows.
class KmSensorLabelTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    // Runs after each test row, so an address caught in one row cannot count in the next.
    void cleanup() { catcher_.urls.clear(); }

    void hover_data();
    void hover();
    void inheritedFontFollowsParentAfterHover();
    void defaults_data();
    void defaults();
    void properties_data();
    void properties();
    void footerLinksHover_data();
    void footerLinksHover();
    void footerLinksOpen_data();
    void footerLinksOpen();

  private:
    UrlCatcher catcher_;
};

// Runs once before the first test. Handlers are looked up by scheme, so a link with a scheme other
// than these two would go to the desktop instead of the catcher.
void KmSensorLabelTest::initTestCase() {
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher_, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher_, "open");
}

void KmSensorLabelTest::cleanupTestCase() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

// The looks below build on one another: big, bigOther and bigOtherStyled each keep the earlier
// writes and add one, as a row of writes under the pointer should.
void KmSensorLabelTest::hover_data() {
    QTest::addColumn<Script>("script");

    const Look blue = with(kHover, kBlue);
    Look big = kHover;
    big.pointSize = kBigSize;
    Look bigOther = big;
    bigOther.family = kOtherName;
    Look bigOtherStyled = bigOther;
    bigOtherStyled.style = kOtherStyle;
    // A size written after a direct font change alters the size alone: Liberation Sans, struck out
    // and magenta, at 24 pt instead of 30. The other hover values must not come back with it.
    Look changedBig = kChanged;
    changedBig.pointSize = kBigSize;

    // If the second Enter recorded the current look as the normal one, the Leave would give back
    // kHover.
    QTest::newRow("enter, enter, leave")
        << Script{{Step::Enter, kHover}, {Step::Enter, kHover}, {Step::Leave, kNormal}};
    // Nothing was recorded to go back to, so the label must stay untouched.
    QTest::newRow("leave alone") << Script{{Step::Leave, kNormal}};
    // The second round shows that a Leave puts the label in a state from which it can hover again.
    QTest::newRow("enter, leave, enter, leave") << Script{{Step::Enter, kHover},
                                                          {Step::Leave, kNormal},
                                                          {Step::Enter, kHover},
                                                          {Step::Leave, kNormal}};
    QTest::newRow("enter, write OnColor, leave")
        << Script{{Step::Enter, kHover}, {Step::WriteOnColor, blue}, {Step::Leave, kNormal}};
    // Written while the pointer is away, the colour must not show until the next Enter.
    QTest::newRow("write OnColor, enter, leave")
        << Script{{Step::WriteOnColor, kNormal}, {Step::Enter, blue}, {Step::Leave, kNormal}};
    QTest::newRow("enter, write OnSize, OnName, OnStyle, leave")
        << Script{{Step::Enter, kHover},
                  {Step::WriteOnSize, big},
                  {Step::WriteOnName, bigOther},
                  {Step::WriteOnStyle, bigOtherStyled},
                  {Step::Leave, kNormal}};
    // The direct change shows at once but lasts no longer than the hover: Leave returns to the
    // look from before Enter.
    QTest::newRow("enter, change the font, leave")
        << Script{{Step::Enter, kHover}, {Step::ChangeFont, kChanged}, {Step::Leave, kNormal}};
    QTest::newRow("enter, change the font, write OnSize, leave")
        << Script{{Step::Enter, kHover},
                  {Step::ChangeFont, kChanged},
                  {Step::WriteOnSize, changedBig},
                  {Step::Leave, kNormal}};
}

// Gives a label the normal look and the hover values, then plays the script and compares the whole
// look after every step.
void KmSensorLabelTest::hover() {
    QFETCH(Script, script);

    QWidget parent;
    TKmSensorLabel label(&parent);
    label.setText(QStringLiteral("www.example.org"));
    const QFont normalFont = fontOf(kNormal);
    label.setFont(normalFont);
    QPalette normalPalette = label.palette();
    normalPalette.setColor(QPalette::WindowText, kNormal.color);
    label.setPalette(normalPalette);
    label.setOnColor(kHover.color);
    label.setOnSize(kHover.pointSize);
    label.setOnName(kHover.family);
    label.setOnStyle(kHover.style);
    // Setting the four hover properties must not have changed the look of a label that the pointer
    // is not over.
    QCOMPARE(lookOf(label), kNormal);

    for (qsizetype i = 0; i < script.size(); ++i) {
        const auto& [step, look] = script[i];
        send(label, step);
        const QByteArray where = "after step " + QByteArray::number(i + 1);
        QVERIFY2(lookOf(label) == look,
                 where + ": " + describe(lookOf(label)) + " instead of " + describe(look));
        if (look == kNormal) {
            // Every attribute is back, not only the ones above.
            QVERIFY2(label.font() == normalFont, where);
            // Takes in all the palette's roles and groups, where Look holds just the current text
            // colour.
            QVERIFY2(label.palette() == normalPalette, where);
        }
    }
}

// A label without a font or colour of its own still follows its parent after the pointer has
// passed over it.
void KmSensorLabelTest::inheritedFontFollowsParentAfterHover() {
    QWidget parent;
    QFont firstFont(QStringLiteral("DejaVu Sans"));
    firstFont.setPointSize(11);
    parent.setFont(firstFont);
    TKmSensorLabel label(&parent);
    label.setOnColor(QColor(0x12, 0x34, 0x56));
    sendEnter(label);
    // Makes sure that the hover look was really applied; without it the checks after the Leave
    // would prove nothing.
    QVERIFY(label.font().underline());
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
    sendLeave(label);

    // An attribute set on a widget itself is no longer inherited. Had Leave put back a full copy
    // of the old font, the label would keep 11 pt here instead of taking 17.
    QFont parentFont(QStringLiteral("DejaVu Serif"));
    parentFont.setPointSize(17);
    parent.setFont(parentFont);
    QPalette parentPalette = parent.palette();
    parentPalette.setColor(QPalette::WindowText, QColor(0x65, 0x43, 0x21));
    parent.setPalette(parentPalette);

    QCOMPARE(label.font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(label.font().pointSize(), 17);
    QVERIFY(!label.font().underline());
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0x65, 0x43, 0x21));
}

void KmSensorLabelTest::defaults_data() {
    QTest::addColumn<QFont>("parentFont");
    QTest::addColumn<int>("onSize");

    QFont points(QStringLiteral("DejaVu Serif"));
    points.setPointSize(13);
    QTest::newRow("sized in points") << points << 13;
    // pointSize() is -1 for such a font, so the hover size cannot be taken from it. The expected 0
    // leaves the size alone: defaults() finds the 16 px font merely underlined on Enter.
    QFont pixels(QStringLiteral("DejaVu Sans Mono"));
    pixels.setPixelSize(16);
    QTest::newRow("sized in pixels keeps its size") << pixels << 0;
}

// The hover values start from the label's font, so the defaults only underline.
void KmSensorLabelTest::defaults() {
    QFETCH(QFont, parentFont);
    QFETCH(int, onSize);

    QWidget parent;
    parent.setFont(parentFont);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x10, 0x10));
    parent.setPalette(palette);
    // Created after the parent has its font and colour, because the getters are read straight away
    // and must already reflect them.
    TKmSensorLabel label(&parent);

    QCOMPARE(label.onColor(), QColor(0x80, 0x10, 0x10));
    QCOMPARE(label.onSize(), onSize);
    QCOMPARE(label.onName(), parentFont.family());
    QCOMPARE(label.onStyle(), Styles(TKmSensorLabel::Underline));

    sendEnter(label);
    QFont underlined = parentFont;
    underlined.setUnderline(true);
    QCOMPARE(label.font(), underlined);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0x80, 0x10, 0x10));
}

void KmSensorLabelTest::properties_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");

    // Wraps the flags in their own type, so that the comparison is between flags and not plain
    // integers.
    const auto styles = [](Styles s) { return QVariant::fromValue(s); };
    QTest::newRow("OnColor") << QByteArray("OnColor") << QVariant(QColor(0x00, 0x00, 0x80))
                             << QVariant(QColor(0x00, 0x00, 0x80));
    // A string is converted to the property's type on writing, so the value read back is a QColor.
    QTest::newRow("OnColor by name") << QByteArray("OnColor") << QVariant(QStringLiteral("#800000"))
                                     << QVariant(QColor(0x80, 0x00, 0x00));
    QTest::newRow("OnSize") << QByteArray("OnSize") << QVariant(12) << QVariant(12);
    // Sizes are held to 0 to 255: 300 becomes 255, and -4 in the next row becomes 0.
    QTest::newRow("OnSize above 255") << QByteArray("OnSize") << QVariant(300) << QVariant(255);
    QTest::newRow("OnSize below 0") << QByteArray("OnSize") << QVariant(-4) << QVariant(0);
    QTest::newRow("OnName") << QByteArray("OnName") << QVariant(QStringLiteral("Liberation Mono"))
                            << QVariant(QStringLiteral("Liberation Mono"));
    QTest::newRow("OnStyle") << QByteArray("OnStyle")
                             << styles(TKmSensorLabel::Bold | TKmSensorLabel::StrikeOut)
                             << styles(TKmSensorLabel::Bold | TKmSensorLabel::StrikeOut);
    QTest::newRow("OnStyle by key names")
        << QByteArray("OnStyle") << QVariant(QStringLiteral("Italic|StrikeOut"))
        << styles(TKmSensorLabel::Italic | TKmSensorLabel::StrikeOut);
    // No flags at all is a valid style of its own and must not fall back to the default underline.
    QTest::newRow("OnStyle empty") << QByteArray("OnStyle") << styles({}) << styles({});
}

// The hover values are real properties: a form loader or a script reaches them by name.
void KmSensorLabelTest::properties() {
    QFETCH(QByteArray, name);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);

    TKmSensorLabel label;
    const QMetaObject* meta = label.metaObject();
    // An unknown name gives index -1 and an invalid property, which the next check reports.
    const QMetaProperty property = meta->property(meta->indexOfProperty(name.constData()));
    QVERIFY(property.isValid());
    QVERIFY(property.isReadable());
    QVERIFY(property.isWritable());
    QVERIFY(property.hasNotifySignal());
    QSignalSpy notified(&label, property.notifySignal());

    // setProperty() returns false for a name that is not a declared property, or for a value that
    // cannot be converted.
    QVERIFY(label.setProperty(name.constData(), value));
    QCOMPARE(label.property(name.constData()), expected);
    // One write gives one signal, also when the value was clamped or converted.
    QCOMPARE(notified.count(), 1);
}

void KmSensorLabelTest::footerLinksHover_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("web") << QStringLiteral("KmSensorLabel1");
    QTest::newRow("mail") << QStringLiteral("KmSensorLabel2");
}

// On the main window a link turns the colour of an active title bar and is underlined while the
// pointer is over it, in its own size and face.
void KmSensorLabelTest::footerLinksHover() {
    QFETCH(QString, name);

    TfmGuide window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* link = window.findChild<TKmSensorLabel*>(name);
    QVERIFY(link != nullptr);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    const QFont normalFont = link->font();
    const QColor normalColor = link->palette().color(QPalette::WindowText);
    // If the link had the hover colour or an underline to begin with, the checks below could not
    // tell the two states apart.
    QVERIFY(normalColor != TfmGuide::activeCaptionColor());
    QVERIFY(!normalFont.underline());

    // The move reaches the link by way of the window's event handling, so the test waits for the
    // hover state before it looks at the font.
    QTest::mouseMove(link, link->rect().center());
    QTRY_VERIFY(link->isHovered());
    QFont underlined = normalFont;
    underlined.setUnderline(true);
    QCOMPARE(link->font(), underlined);
    QCOMPARE(link->palette().color(QPalette::WindowText), TfmGuide::activeCaptionColor());

    QTest::mouseMove(&window, QPoint(2, 2));
    QTRY_VERIFY(!link->isHovered());
    QCOMPARE(link->font(), normalFont);
    QCOMPARE(link->palette().color(QPalette::WindowText), normalColor);
}

// Return is the key of the main block and Enter the one on the keypad; Qt tells them apart, so
// both are tried.
enum class Action { LeftClick, RightClick, ReleaseOutside, Return, Enter, Space };
Q_DECLARE_METATYPE(Action)

void KmSensorLabelTest::footerLinksOpen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("scheme");  // empty: nothing opens

    const QString web = QStringLiteral("KmSensorLabel1");
    const QString mail = QStringLiteral("KmSensorLabel2");
    const QString http = QStringLiteral("http://");
    const QString mailto = QStringLiteral("mailto:");
    QTest::newRow("web, click") << web << Action::LeftClick << http;
    QTest::newRow("mail, click") << mail << Action::LeftClick << mailto;
    QTest::newRow("web, right button") << web << Action::RightClick << QString();
    QTest::newRow("mail, released outside") << mail << Action::ReleaseOutside << QString();
    QTest::newRow("web, Return") << web << Action::Return << http;
    QTest::newRow("mail, keypad Enter") << mail << Action::Enter << mailto;
    QTest::newRow("mail, Space") << mail << Action::Space << mailto;
}

// Each link opens the address that it shows, once.
void KmSensorLabelTest::footerLinksOpen() {
    QFETCH(QString, name);
    QFETCH(Action, action);
    QFETCH(QString, scheme);

    TfmGuide window;
    window.show();
    // Without an active window focusWidget() is null, and the keyboard rows could not follow the
    // focus.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* link = window.findChild<TKmSensorLabel*>(name);
    QVERIFY(link != nullptr);

    const QPoint inside = link->rect().center();
    switch (action) {
        case Action::LeftClick:
            QTest::mouseClick(link, Qt::LeftButton, {}, inside);
            break;
        case Action::RightClick:
            QTest::mouseClick(link, Qt::RightButton, {}, inside);
            break;
        case Action::ReleaseOutside:
            QTest::mousePress(link, Qt::LeftButton, {}, inside);
            // Three pixels left of the link and three below it: a press inside is not enough to
            // open the address.
            QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-3, link->height() + 3));
            break;
        case Action::Return:
        case Action::Enter:
        case Action::Space: {
            // The link is reached with the Tab key like any other control.
            for (int i = 0; i < 100 && QApplication::focusWidget() != link; ++i) {
                // With nothing focused yet, the first Tab goes to the window itself.
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus != nullptr ? focus : &window, Qt::Key_Tab);
            }
            // The loop gives up after 100 Tabs, so a link that cannot be reached fails here
            // instead of hanging the test.
            QCOMPARE(QApplication::focusWidget(), link);
            const Qt::Key key = action == Action::Return  ? Qt::Key_Return
                                : action == Action::Enter ? Qt::Key_Enter
                                                          : Qt::Key_Space;
            QTest::keyClick(link, key);
            break;
        }
    }

    // There is no waiting, so the address must be opened while the click or key is being handled.
    if (scheme.isEmpty()) {
        QCOMPARE(catcher_.urls, QList<QUrl>());
    } else {
        // Comparing the whole list fails on a second opening as well as on a wrong address. The
        // expected URL is the scheme followed by the link's visible text.
        QCOMPARE(catcher_.urls, QList<QUrl>{QUrl(scheme + link->text())});
    }
}

QTEST_MAIN(KmSensorLabelTest)
#include "kmsensorlabel_test.moc"
