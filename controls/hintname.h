// A button that shows only a picture is told apart by its hint; screen readers need the same
// words as its accessible name. nameAfterHint gives the widget its hint as accessible name and
// keeps the name in step whenever the hint changes.
#pragma once

class QWidget;

void nameAfterHint(QWidget* widget);
