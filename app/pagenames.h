// The window's names for each page of the registry: the object names of its tab sheet, edit box
// and location button, and the handlers that its edit box and button are connected to. The
// registry describes makes; how the window names and wires their widgets is the window's own.
#pragma once

#include <string_view>

#include "pages.h"

class TfmGuide;

struct PageNames {
    const vin::Page* page = nullptr;
    std::string_view sheet;                // tab sheet: "tsVIN1"
    std::string_view edit;                 // edit box: "Edit1"
    std::string_view button;               // location button: "BitBtn1"
    void (TfmGuide::*change)() = nullptr;  // the edit box's change handler: Edit1Change
    void (TfmGuide::*click)() = nullptr;   // the button's click handler: BitBtn1Click
};

// The names of a page of the registry.
const PageNames& NamesOf(const vin::Page& page);
