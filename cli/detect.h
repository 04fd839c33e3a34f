// Picking the page for a text by its start, for --make auto.
#pragma once

#include "pages.h"

namespace vindecode {

// The page whose make the upper-cased text's start names, or nullptr.
const vin::Page* DetectPage(vin::Text text);

}  // namespace vindecode
