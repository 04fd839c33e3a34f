#include "accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QToolButton>

#include "selectable.h"

namespace {

// A label with text. Its name is its accessible name where it has one (a result label: the
// caption of its field), else its text; its text is what it shows. It labels its buddy.
class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    using QAccessibleWidget::text;
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name && label()->accessibleName().isEmpty()) {
            return label()->text();
        }
        return QAccessibleWidget::text(type);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) != 0 && label()->buddy() != nullptr) {
            if (QAccessibleInterface* buddy =
                    QAccessible::queryAccessibleInterface(label()->buddy())) {
                found.append({buddy, QAccessible::Labelled});
            }
        }
        return found;
    }

    // The selection is the one the mouse makes in a selectable label.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && label()->hasSelectedText()) {
            *start = label()->selectionStart();
            *end = *start + static_cast<int>(label()->selectedText().size());
        }
    }
    int selectionCount() const override { return label()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            label()->setSelection(0, 0);
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0 && start >= 0 && end >= start) {
            makeSelectable(label());
            label()->setSelection(start, end - start);
        }
    }

    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}

    QString text(int start, int end) const override {
        return label()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(label()->text().size()); }

    // No geometry of single characters: a label is read whole.
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*start*/, int /*end*/) override {}
    QString attributes(int /*offset*/, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

  private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

// A tool button. Qt's own interface clicks the button inside the accessibility call, so a button
// that opens a modal window (sbView) would hold the caller until that window closed; this one
// clicks as a push button does, after the call has returned.
class ToolButtonAccessible : public QAccessibleWidget {
  public:
    explicit ToolButtonAccessible(QToolButton* button)
        : QAccessibleWidget(button, QAccessible::PushButton) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        return state;
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name && button()->accessibleName().isEmpty()) {
            return button()->text();
        }
        return QAccessibleWidget::text(type);
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (button()->isEnabled()) {
            button()->animateClick();
        }
    }

  private:
    QToolButton* button() const { return static_cast<QToolButton*>(widget()); }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    // A top-level window made of a plain widget (the main window; dialogs, menus and tool tips
    // have classes of their own, asked for first) is a frame, not a client area.
    if (className == QLatin1String("QWidget")) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget != nullptr && widget->isWindow()) {
            return new QAccessibleWidget(widget, QAccessible::Window);
        }
    }
    if (className == QLatin1String("QLabel")) {
        auto* label = qobject_cast<QLabel*>(object);
        // A picture stays Qt's: a graphic with its image interface.
        if (label != nullptr && label->pixmap().isNull()) {
            return new LabelAccessible(label);
        }
    }
    if (className == QLatin1String("QToolButton")) {
        if (auto* button = qobject_cast<QToolButton*>(object)) {
            return new ToolButtonAccessible(button);
        }
    }
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}
