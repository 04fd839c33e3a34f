#include "texts.h"

namespace vin {

std::string EditName(const Page& page) {
    std::string name = "VIN-номер ";
    name.append(page.tab);
    return name;
}

}  // namespace vin
