/*
 * A direct copy sets the name at the call, and an event filter owned by the widget as its child
 * repeats it on tooltip changes.
 */
#include "hintname.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

class HintNameFilter : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTipChange) {
            auto* widget = static_cast<QWidget*>(watched);
            widget->setAccessibleName(widget->toolTip());
        }
        // False lets the widget still handle the event itself.
        return false;
    }
};

}  // namespace

void nameAfterHint(QWidget* widget) {
    if (widget->findChild<HintNameFilter*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        widget->installEventFilter(new HintNameFilter(widget));
    }
    widget->setAccessibleName(widget->toolTip());
}
