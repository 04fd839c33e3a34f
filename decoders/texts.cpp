#include "texts.h"

namespace vin {

std::string EditName(const Page& page) {
    std::string name = "VIN-номер ";
    name.append(page.tab);
    return name;
}

const Page* HintTarget(const Page& page, Text text) {
    const Page* target = DetectPage(text);
    return target == &page ? nullptr : target;
}

std::string HintText(const Page& target) {
    std::string text = "Это VIN ";
    text.append(target.tab).append(": открыть страницу");
    return text;
}

}  // namespace vin
