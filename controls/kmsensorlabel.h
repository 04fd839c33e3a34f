// A label for a web or mail address.
#pragma once

#include <QLabel>

class TKmSensorLabel : public QLabel {
    Q_OBJECT

  public:
    explicit TKmSensorLabel(QWidget* parent = nullptr);
};
