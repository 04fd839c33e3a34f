/*
 * Swaps the label's font and foreground colour for a second set while the mouse is over it, and
 * reports mouse and keyboard activation as clicked(). enterEvent saves the present look, and
 * whether the label had set it itself, before it applies the hover values; leaveEvent puts that
 * look back. A setter stores its value and, while hovered_ is true, also applies that one value at
 * once.
 */
#include "kmsensorlabel.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>

namespace {

constexpr QPalette::ColorGroup kColorGroups[] = {
    QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// The resolve-mask bits that stand for one colour role in every colour group.
QPalette::ResolveMask roleBits(QPalette::ColorRole role) {
    // Setting the role on a palette with an empty mask lets Qt mark the bits, so nothing here
    // depends on their layout.
    QPalette probe;
    probe.setResolveMask(0);
    probe.setColor(role, Qt::black);
    return probe.resolveMask();
}

void putSize(QFont& font, int points) {
    // A font whose size already rounds to the hover size keeps its exact size.
    if (points > 0 && font.pointSize() != points) {
        font.setPointSize(points);
    }
}

void putName(QFont& font, const QString& family) {
    if (!family.isEmpty()) {
        font.setFamily(family);
    }
}

// Unlike size and family, the style has no value for "leave as is": an empty set turns bold off on
// a bold label.
void putStyle(QFont& font, TKmSensorLabel::FontStyles style) {
    font.setBold(style.testFlag(TKmSensorLabel::Bold));
    font.setItalic(style.testFlag(TKmSensorLabel::Italic));
    font.setUnderline(style.testFlag(TKmSensorLabel::Underline));
    font.setStrikeOut(style.testFlag(TKmSensorLabel::StrikeOut));
}

}  // namespace

// The hover values start as the label's own. A font sized in pixels has a pointSize() of -1, which
// clamps to 0, and putSize leaves the size alone for 0.
TKmSensorLabel::TKmSensorLabel(QWidget* parent)
    : QLabel(parent),
      onColor_(palette().color(foregroundRole())),
      onSize_(std::clamp(font().pointSize(), 0, 255)),
      onName_(font().family()) {}

void TKmSensorLabel::setOnColor(const QColor& color) {
    if (color == onColor_) {
        return;
    }
    onColor_ = color;
    if (hovered_) {
        applyHoverColor();
    }
    emit onColorChanged(onColor_);
}

void TKmSensorLabel::setOnSize(int points) {
    // Clamped before the comparison, so 300 after 255 counts as no change and emits nothing.
    points = std::clamp(points, 0, 255);
    if (points == onSize_) {
        return;
    }
    onSize_ = points;
    if (hovered_) {
        QFont f = font();
        putSize(f, onSize_);
        setFont(f);
    }
    emit onSizeChanged(onSize_);
}

void TKmSensorLabel::setOnName(const QString& family) {
    if (family == onName_) {
        return;
    }
    onName_ = family;
    if (hovered_) {
        QFont f = font();
        putName(f, onName_);
        setFont(f);
    }
    emit onNameChanged(onName_);
}

void TKmSensorLabel::setOnStyle(FontStyles style) {
    if (style == onStyle_) {
        return;
    }
    onStyle_ = style;
    if (hovered_) {
        QFont f = font();
        putStyle(f, onStyle_);
        setFont(f);
    }
    emit onStyleChanged(onStyle_);
}

void TKmSensorLabel::applyHoverFont() {
    QFont f = font();
    putSize(f, onSize_);
    putName(f, onName_);
    putStyle(f, onStyle_);
    setFont(f);
}

void TKmSensorLabel::applyHoverColor() {
    QPalette p = palette();
    p.setColor(foregroundRole(), onColor_);
    setPalette(p);
}

void TKmSensorLabel::restore() {
    // A font or colour that came from the parent goes back to following the parent.
    QFont f = savedFont_;
    if (!savedOwnFont_) {
        // An empty mask makes setFont take the inherited font and clears WA_SetFont, which the
        // next enterEvent reads.
        f.setResolveMask(0);
    }
    setFont(f);

    // Starts from the current palette, so changes made to other roles during the hover survive.
    QPalette p = palette();
    for (const QPalette::ColorGroup group : kColorGroups) {
        p.setBrush(group, foregroundRole(), savedPalette_.brush(group, foregroundRole()));
    }
    const QPalette::ResolveMask bits = roleBits(foregroundRole());
    // setBrush has just marked the role as the label's own. Those bits are cleared, and come back
    // only as far as a palette set on the label had them; otherwise the colour would stop
    // following the parent.
    p.setResolveMask((p.resolveMask() & ~bits) |
                     (savedOwnPalette_ ? savedPalette_.resolveMask() & bits : 0));
    setPalette(p);
}

void TKmSensorLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    // A second enter without a leave must not save the hover look as the normal one.
    if (hovered_) {
        return;
    }
    savedFont_ = font();
    savedPalette_ = palette();
    // Read before the hover look goes on, because setPalette and setFont turn these attributes on
    // themselves.
    savedOwnFont_ = testAttribute(Qt::WA_SetFont);
    savedOwnPalette_ = testAttribute(Qt::WA_SetPalette);
    applyHoverColor();
    applyHoverFont();
    hovered_ = true;
}

void TKmSensorLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    if (!hovered_) {
        return;
    }
    restore();
    hovered_ = false;
}

void TKmSensorLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();  // so that the release comes here too
        return;
    }
    QLabel::mousePressEvent(event);
}

void TKmSensorLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        // Releasing outside the label cancels the click.
        if (rect().contains(event->position().toPoint())) {
            emit clicked();
        }
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TKmSensorLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // A held key clicks once; its repeats are still accepted, so they do not pass on to
            // the parent.
            if (!event->isAutoRepeat()) {
                emit clicked();
            }
            event->accept();
            return;
        default:
            QLabel::keyPressEvent(event);
    }
}

void TKmSensorLabel::paintEvent(QPaintEvent* event) {
    // The text is painted first, so the focus frame lies over it. With a size hint 60 wide in a
    // label 200 wide, left-aligned text in a left-to-right layout gets a frame 60 wide at the left
    // edge.
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Around the text, not the whole width that a layout may give the label.
        option.rect = QStyle::alignedRect(
            layoutDirection(), alignment(), sizeHint().boundedTo(size()), rect());
        option.backgroundColor = palette().color(backgroundRole());
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}
