#include "pages.h"

namespace vin {

namespace {

// The block, with the text's own characters written by `write` (a template, so that the block
// as it is takes no call through a std::function).
template <typename Write>
void AppendBlock(std::string& out, const Page& page, Text text, const Result& result,
                 const Write& write) {
    const auto rendered = [&](const Caption& caption) {
        if (caption.form == Form::Piece) {
            write(out, caption.piece);
        } else {
            AppendRendered(out, caption);
        }
    };
    out.append(page.heading);
    out.append("\nVIN: ");
    write(out, text);
    out.push_back('\n');
    // A field caption and its label's caption on one line, as the page shows them side by
    // side.
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        const std::string_view caption = page.rows[i].caption;
        out.append(caption);
        if (!caption.ends_with(' ')) {
            out.push_back(' ');
        }
        rendered(result.labels[i]);
        out.push_back('\n');
    }
    for (const ReportLine& line : result.Report()) {
        out.append(line.prefix);
        rendered(line.value);
        out.push_back('\n');
    }
}

}  // namespace

void AppendTextBlock(std::string& out, const Page& page, Text text, const Result& result,
                     const TextWriter& write) {
    AppendBlock(out, page, text, result, write);
}

void AppendTextBlock(std::string& out, const Page& page, Text text, const Result& result) {
    AppendBlock(out, page, text, result, [](std::string& to, Text t) { AppendUtf8(to, t); });
}

std::string TextBlock(const Page& page, Text text, const Result& result) {
    std::string out;
    AppendTextBlock(out, page, text, result);
    return out;
}

}  // namespace vin
