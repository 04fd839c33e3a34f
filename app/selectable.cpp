#include "selectable.h"

#include <QEvent>
#include <QLabel>

namespace {

constexpr char kOnDemand[] = "vinSelectableOnDemand";

class SelectOnDemand : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Enter:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::FocusIn:
                makeSelectable(static_cast<QLabel*>(watched));
                break;
            default:
                break;
        }
        return false;
    }
};

SelectOnDemand& filter() {
    static SelectOnDemand instance;
    return instance;
}

}  // namespace

void selectableOnDemand(QLabel* label) {
    label->setProperty(kOnDemand, true);
    label->installEventFilter(&filter());
}

void makeSelectable(QLabel* label) {
    if (label->property(kOnDemand).toBool()) {
        label->setProperty(kOnDemand, QVariant());
        label->removeEventFilter(&filter());
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
}
