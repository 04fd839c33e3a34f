#include "kmsensorlabel.h"

TKmSensorLabel::TKmSensorLabel(QWidget* parent) : QLabel(parent) {}
