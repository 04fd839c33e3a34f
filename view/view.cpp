/*
 * Builds the detail window: a tool bar with a size toggle and an exit button above a wrapping text
 * memo, with icons painted in code instead of loaded. Each drawing function passes through iconOf,
 * which makes the normal and disabled looks at three scales. The window closes through its exit
 * button alone among the user's actions: Escape and close requests are ignored unless exiting_ is
 * set. Clicks and state changes both end in showSizeState, which derives the toggle's picture and
 * hint from the current window state, so no separate flag can disagree with it.
 */
#include "view.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <utility>

#include "hintname.h"

namespace {

constexpr int kPicture = 16;
// The size with the frame included; showEvent takes the frame off once it is known.
const QSize kOuterSize(508, 385);
constexpr int kToolHeight = 29;
constexpr int kToolRightWidth = 172;
const QSize kButtonSize(35, 25);

// ---- Pictures ----------------------------------------------------------------------------------
// Small pixel drawings, each in a normal and a disabled variant.

using Drawing = std::function<void(QPainter&)>;

// Paints on a transparent 16 by 16 image. Without antialiasing each line covers whole pixels,
// which the disabled look and the enlarging both rely on.
QImage draw(const Drawing& drawing) {
    QImage image(kPicture, kPicture, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawing(painter);
    return image;
}

// The disabled look: the dark parts of the picture in grey over a white shadow, the light parts
// left out.
QImage disabledVariant(const QImage& normal) {
    QImage out(normal.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // Dark means mostly opaque and a grey value below 192. The red of the close sign has 55 and
    // counts; kCase has exactly 192 and does not, so it drops out of the disabled picture together
    // with white.
    const auto dark = [&normal](int x, int y) {
        const QRgb rgb = normal.pixel(x, y);
        return qAlpha(rgb) > 128 && qGray(rgb) < 192;
    };
    // The shadow lies one pixel to the right and below. The loops stop one short of the edge, so
    // that x + 1 and y + 1 stay inside the image.
    for (int y = 0; y + 1 < normal.height(); ++y) {
        for (int x = 0; x + 1 < normal.width(); ++x) {
            if (dark(x, y)) {
                out.setPixel(x + 1, y + 1, qRgb(255, 255, 255));
            }
        }
    }
    // Comes after the shadow, so grey wins where both fall. With dark pixels at (4,4) and (5,5),
    // the white put on (5,5) is painted over and shows just at (6,6).
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x) {
            if (dark(x, y)) {
                out.setPixel(x, y, qRgb(128, 128, 128));
            }
        }
    }
    return out;
}

// The picture enlarged pixel for pixel, for a screen that scales the window by `factor`.
QPixmap enlarged(const QImage& image, int factor) {
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // Keeps the logical size at 16: at factor 3 the pixmap has 48 pixels a side but still measures
    // 16 in the layout.
    pixmap.setDevicePixelRatio(factor);
    return pixmap;
}

QIcon iconOf(const Drawing& drawing) {
    const QImage normal = draw(drawing);
    const QImage disabled = disabledVariant(normal);
    QIcon icon;
    // With a pixmap ready for each of these scales, QIcon can take one that fits instead of
    // smoothing a smaller one up.
    for (const int factor : {1, 2, 3}) {
        icon.addPixmap(enlarged(normal, factor), QIcon::Normal);
        icon.addPixmap(enlarged(disabled, factor), QIcon::Disabled);
    }
    return icon;
}

// The two states side by side, as the hidden images hold them.
QPixmap twoStatePicture(const QIcon& icon) {
    QPixmap strip(2 * kPicture, kPicture);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.drawPixmap(0, 0, icon.pixmap(kPicture, kPicture, QIcon::Normal));
    painter.drawPixmap(kPicture, 0, icon.pixmap(kPicture, kPicture, QIcon::Disabled));
    return strip;
}

const QColor kInk(0, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kScreen(0, 128, 128);
const QColor kCase(192, 192, 192);
const QColor kPaper(255, 255, 255);
const QColor kRed(160, 0, 0);

void drawMonitor(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kCase);
    // A one-pixel outline makes drawRect reach one pixel further than its width and height: this
    // one covers x 1 to 14 and y 1 to 11, so the neck begins at y 12. fillRect below covers
    // exactly the size given.
    p.drawRect(1, 1, 13, 10);  // the case
    p.setBrush(kScreen);
    p.drawRect(3, 3, 9, 6);  // the screen
    p.setPen(kPaper);
    p.drawLine(4, 4, 6, 4);         // a glint
    p.fillRect(7, 12, 2, 2, kInk);  // the neck
    p.fillRect(4, 14, 8, 1, kInk);  // the foot
}

void drawWindow(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(1, 2, 13, 11);
    p.fillRect(2, 3, 12, 3, kNavy);   // the title bar
    p.fillRect(11, 4, 2, 1, kPaper);  // its button
    p.setPen(kCase);
    p.drawLine(3, 8, 12, 8);
    p.drawLine(3, 10, 10, 10);
}

void drawCloseSign(QPainter& p) {
    QPen pen(kRed, 2);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.drawLine(4, 4, 11, 11);
    p.drawLine(11, 4, 4, 11);
}

void drawDocument(QPainter& p) {
    // The page without its upper right corner; the two lines after the polygon draw the fold from
    // (10,1) by (10,4) to (13,4).
    const QPoint page[] = {{2, 1}, {10, 1}, {13, 4}, {13, 14}, {2, 14}};
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawPolygon(page, 5);
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
    p.setPen(kNavy);
    for (int y = 6; y <= 12; y += 2) {
        // Lines of text at y 6, 8, 10 and 12; the last ends at x 8, like the end of a paragraph.
        // The line at y 4 is short as well, to keep clear of the fold.
        p.drawLine(4, y, y == 12 ? 8 : 11, y);
    }
    p.drawLine(4, 4, 8, 4);
}

QFrame* panel(QWidget* parent, const char* name, bool lowered) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameStyle(lowered ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    return frame;
}

QToolButton* speedButton(QWidget* parent, const char* name, const QIcon& icon,
                         const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // speed buttons leave the focus in the memo
    button->setFixedSize(kButtonSize);
    button->setIconSize(QSize(kPicture, kPicture));
    button->setIcon(icon);
    button->setToolTip(hint);
    // Comes after the tooltip is set, as the name is taken from it. Later showSizeState changes
    // the tooltip alone, and the accessible name is expected to follow.
    nameAfterHint(button);
    return button;
}

// A label that belongs to the panel but is put into no layout and hidden at once, so it takes no
// room in the tool bar.
QLabel* hiddenImage(QWidget* parent, const char* name, const QIcon& icon) {
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setPixmap(twoStatePicture(icon));
    image->hide();
    return image;
}

}  // namespace

QIcon viewButtonIcon() {
    return iconOf(drawDocument);
}

// Builds the whole window in its normal state. The widgets are given parents, which delete them,
// so the pointers kept here own nothing. The toggle starts with the monitor picture and the
// full-screen hint, the same pair showSizeState chooses for a window of normal size.
TfmView::TfmView(Texts texts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      texts_(std::move(texts)),
      windowPicture_(iconOf(drawWindow)),
      monitorPicture_(iconOf(drawMonitor)) {
    setObjectName("fmView");
    setWindowTitle(texts_.title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnTool = panel(this, "pnTool", true);
    pnTool->setFixedHeight(kToolHeight);
    imWindow = hiddenImage(pnTool, "imWindow", windowPicture_);
    imMonitor = hiddenImage(pnTool, "imMonitor", monitorPicture_);
    pnToolRight = panel(pnTool, "pnToolRight", false);
    pnToolRight->setFixedWidth(kToolRightWidth);
    auto* toolLayout = new QHBoxLayout(pnTool);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->addStretch(1);
    toolLayout->addWidget(pnToolRight);

    sbResizeWindow = speedButton(pnToolRight, "sbResizeWindow", monitorPicture_, texts_.fullScreen);
    sbExit = speedButton(pnToolRight, "sbExit", iconOf(drawCloseSign), texts_.close);
    auto* buttons = new QHBoxLayout(pnToolRight);
    buttons->setContentsMargins(0, 0, 1, 0);
    buttons->setSpacing(0);
    buttons->addStretch(1);
    buttons->addWidget(sbResizeWindow);
    buttons->addWidget(sbExit);
    connect(sbResizeWindow, &QToolButton::clicked, this, &TfmView::sbResizeWindowClick);
    connect(sbExit, &QToolButton::clicked, this, &TfmView::sbExitClick);
    layout->addWidget(pnTool);

    pnClient = panel(this, "pnClient", true);
    Memo1 = new QPlainTextEdit(pnClient);
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Uses the title set above, so it must stay after setWindowTitle.
    Memo1->setAccessibleName(windowTitle());
    auto* clientLayout = new QVBoxLayout(pnClient);
    clientLayout->setContentsMargins(1, 1, 1, 1);
    clientLayout->addWidget(Memo1);
    layout->addWidget(pnClient, 1);
    // Given before the window is shown, this makes the memo the window's focus widget when it
    // opens; the buttons take no focus at all.
    Memo1->setFocus();

    resize(kOuterSize);
}

// A window in none of the three states is maximised; from any of them it goes back to normal.
void TfmView::sbResizeWindowClick() {
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0) {
        showMaximized();
    } else {
        showNormal();
    }
    // Called directly as well as from changeEvent, so the button is right as soon as the click
    // returns.
    showSizeState();
}

// The flag is up just while done() runs, so a close event that arrives meanwhile is accepted.
// Lowering it afterwards makes the window refuse again at its next showing.
void TfmView::sbExitClick() {
    exiting_ = true;
    done(QDialog::Rejected);
    exiting_ = false;
}

// QDialog turns Escape into reject(), so the empty body keeps the window open. sbExitClick calls
// done() itself for that reason.
void TfmView::reject() {}

void TfmView::setVisible(bool visible) {
    // QDialog finds a place for itself on showing unless WA_Moved is set. Clearing it when a
    // hidden window opens gives it a fresh place each time; a maximised one fills the screen and
    // needs none.
    if (visible && !isVisible() && !isMaximized()) {
        setAttribute(Qt::WA_Moved, false);
    }
    QDialog::setVisible(visible);
}

void TfmView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The size is corrected once, so that a size the user chose survives later showings. A first
    // showing while maximised leaves sized_ false, and the correction waits for a showing at
    // normal size.
    if (sized_ || isMaximized()) {
        return;
    }
    sized_ = true;
    // The size is that of the whole window, frame included, where the window manager tells it.
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    if (!frame.isNull()) {
        // With a frame of 30 above and 1 on the other sides, 508 by 385 becomes 506 by 354 for the
        // contents.
        resize(kOuterSize.shrunkBy(frame));
    }
}

// Refuses requests from the window manager and from close(), unless sbExitClick is at work.
void TfmView::closeEvent(QCloseEvent* event) {
    if (exiting_) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TfmView::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Catches changes made without the button, such as those by the window manager.
    if (event->type() == QEvent::WindowStateChange) {
        showSizeState();
    }
}

// Picture and hint tell what a click would do next, not the present state: a window of normal size
// shows the monitor and offers the full screen.
void TfmView::showSizeState() {
    const bool normal =
        (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0;
    const QIcon& picture = normal ? monitorPicture_ : windowPicture_;
    const QString& hint = normal ? texts_.fullScreen : texts_.normalSize;
    // One click can lead here twice, directly and through changeEvent; comparing the keys spares
    // setting the same icon again.
    if (sbResizeWindow->icon().cacheKey() != picture.cacheKey()) {
        sbResizeWindow->setIcon(picture);
    }
    sbResizeWindow->setToolTip(hint);
}
