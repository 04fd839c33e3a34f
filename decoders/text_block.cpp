#include "pages.h"

namespace vin {

void AppendTextBlock(std::string& out, const Page& page, Text text, const Result& result) {
    out.append(page.heading);
    out.append("\nVIN: ");
    AppendUtf8(out, text);
    out.push_back('\n');
    // A field caption and its label's caption on one line, as the page shows them side by
    // side.
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        const std::string_view caption = page.rows[i].caption;
        out.append(caption);
        if (!caption.ends_with(' ')) {
            out.push_back(' ');
        }
        AppendRendered(out, result.labels[i]);
        out.push_back('\n');
    }
    for (const ReportLine& line : result.Report()) {
        out.append(line.prefix);
        AppendRendered(out, line.value);
        out.push_back('\n');
    }
}

std::string TextBlock(const Page& page, Text text, const Result& result) {
    std::string out;
    AppendTextBlock(out, page, text, result);
    return out;
}

}  // namespace vin
