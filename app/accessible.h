// What the desktop's accessibility layer (AT-SPI, read by screen readers) sees of the program,
// where Qt's own interfaces fall short: the main window is a window; a label offers its text
// through the text interface, so that a result label is named after its field and reads as its
// value; a tool button's press action returns before the button's click runs.
#pragma once

// Installs the interfaces for all windows created from then on; a second call does nothing.
void installAccessibility();
