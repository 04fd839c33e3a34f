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

std::string ModelLine(const Page& page, const Result& result) {
    for (const Field& field : Fields(page)) {
        if (field.id != "model") {
            continue;
        }
        std::string line(page.rows[field.row].caption);
        if (!line.ends_with(' ')) {
            line.push_back(' ');
        }
        AppendRendered(line, result.labels[field.row]);
        while (line.ends_with(' ')) {
            line.pop_back();
        }
        return line;
    }
    return {};
}

}  // namespace vin
