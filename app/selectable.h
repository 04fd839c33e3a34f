// Result labels let the mouse select their text. A label that can select keeps a text document
// of its own, which takes time to set up for each of the many labels that nobody selects from;
// so a label gets it when the pointer first comes over it, when it is first pressed or when a
// screen reader first selects in it. It looks and measures the same either way.
#pragma once

class QLabel;

// The label becomes mouse-selectable on demand.
void selectableOnDemand(QLabel* label);
// A label marked so becomes selectable now; any other label stays as it is.
void makeSelectable(QLabel* label);
