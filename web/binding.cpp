// The library as the web page's script sees it: a few plain C functions over one text buffer
// that the script fills with code points, answering in UTF-8 JSON (or plain text) in one output
// buffer. The script reads the answer by its address and vin_output_size(); it stays valid until
// the next call.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "note.h"
#include "pages.h"
#include "texts.h"
#include "upper_case.h"

namespace {

std::u32string text;
std::string out;
vin::Result result;

// A JSON string: quotes, backslashes and control characters escaped; the library's texts are
// UTF-8 already.
void Quoted(std::string_view s) {
    out.push_back('"');
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (b < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            out.append("\\u00");
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

void Key(std::string_view key) {
    if (out.back() != '{' && out.back() != '[') {
        out.push_back(',');
    }
    Quoted(key);
    out.push_back(':');
}

void Item() {
    if (out.back() != '[') {
        out.push_back(',');
    }
}

void Pair(std::string_view key, std::string_view value) {
    Key(key);
    Quoted(value);
}

void Pair(std::string_view key, std::size_t value) {
    Key(key);
    out.append(std::to_string(value));
}

int IndexOf(const vin::Page* page) {
    const auto pages = vin::Pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i] == page) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const vin::Page* PageAt(int index) {
    const auto pages = vin::Pages();
    return index >= 0 && static_cast<std::size_t>(index) < pages.size()
               ? pages[static_cast<std::size_t>(index)]
               : nullptr;
}

// The text that the script wrote, as the box holds it: for a page with a length limit, at most
// that many code points.
vin::Text BoxText(const vin::Page& page, std::size_t size) {
    vin::Text t(text.data(), std::min(size, text.size()));
    return page.max_length != 0 ? t.substr(0, page.max_length) : t;
}

void Row(const vin::Row& row) {
    Item();
    out.push_back('{');
    Pair("caption", row.caption);
    Pair("label", row.label);
    Pair("first", row.first);
    Key("highlighted");
    out.append(row.highlighted ? "true" : "false");
    Key("ids");
    out.push_back('[');
    for (const std::string_view id : {row.ids.id, row.ids.code}) {
        if (!id.empty()) {
            Item();
            Quoted(id);
        }
    }
    out.append("]}");
}

void Page(const vin::Page& page) {
    Item();
    out.push_back('{');
    Pair("name", page.name);
    Pair("tab", page.tab);
    Pair("heading", page.heading);
    Pair("editName", vin::EditName(page));
    Pair("maxLength", page.max_length);
    Pair("separator", page.separator);
    // The location note as paragraphs that the page wraps to its own width.
    Key("note");
    out.push_back('[');
    for (const std::string& paragraph : vin::NoteParagraphs(page.note)) {
        Item();
        Quoted(paragraph);
    }
    out.push_back(']');
    Key("report");
    // The page that writes a report has the detailed view.
    out.append(&page == &vin::kJeep ? "true" : "false");
    Key("rows");
    out.push_back('[');
    for (const vin::Row& row : page.rows) {
        Row(row);
    }
    out.append("]}");
}

}  // namespace

extern "C" {

// A buffer for a text of `size` code points, for the script to fill.
EMSCRIPTEN_KEEPALIVE char32_t* vin_text(std::size_t size) {
    text.resize(size);
    return text.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t vin_output_size() {
    return out.size();
}

// The shell's texts and the pages in tab order, with the page to show first.
EMSCRIPTEN_KEEPALIVE const char* vin_registry() {
    out.assign("{");
    std::string title(vin::kName);
    title.append(" ").append(vin::kTitleVersion);
    Pair("title", title);
    Pair("webCaption", vin::kWebCaption);
    Pair("webAddress", vin::kWebAddress);
    Pair("webUrl", "http://" + std::string(vin::kWebAddress));
    Pair("webName", vin::kWebName);
    Pair("mailCaption", vin::kMailCaption);
    Pair("mailAddress", vin::kMailAddress);
    Pair("mailUrl", "mailto:" + std::string(vin::kMailAddress));
    Pair("mailName", vin::kMailName);
    Pair("locationButton", vin::kLocationButton);
    Pair("noteTitle", vin::kNoteTitle);
    Pair("ok", vin::kOk);
    Pair("viewTitle", vin::kViewTitle);
    Pair("viewClose", vin::kViewClose);
    Pair("viewFullScreen", vin::kViewFullScreen);
    Pair("viewNormalSize", vin::kViewNormalSize);
    Pair("copy", vin::kCopy);
    Pair("copyShortcut", vin::kCopyShortcut);
    Pair("copied", vin::kCopied);
    Pair("start", static_cast<std::size_t>(IndexOf(&vin::kJeep)));
    Key("pages");
    out.push_back('[');
    for (const vin::Page* page : vin::Pages()) {
        Page(*page);
    }
    out.append("]}");
    return out.c_str();
}

// Upper-cases the first `size` code points of the buffer as the edit boxes do; 1 when any
// changed.
EMSCRIPTEN_KEEPALIVE int vin_upper(std::size_t size) {
    return vin::UpperCase(text.data(), std::min(size, text.size())) ? 1 : 0;
}

// Decodes the first `size` code points of the buffer on a page: the labels' captions as shown,
// the report's lines, the fields' values (null: no data), the page a hint offers (-1: none) with
// its caption, and the model line for screen readers.
EMSCRIPTEN_KEEPALIVE const char* vin_decode(int index, std::size_t size) {
    const vin::Page* page = PageAt(index);
    if (page == nullptr) {
        out.assign("null");
        return out.c_str();
    }
    const vin::Text t = BoxText(*page, size);
    vin::Decode(*page, t, result);
    out.assign("{");
    Key("labels");
    out.push_back('[');
    std::string caption;
    for (std::size_t i = 0; i < page->rows.size(); ++i) {
        caption.clear();
        vin::AppendRendered(caption, result.labels[i]);
        Item();
        Quoted(caption);
    }
    out.push_back(']');
    Key("report");
    out.push_back('[');
    for (const vin::ReportLine& line : result.Report()) {
        caption.assign(line.prefix);
        vin::AppendRendered(caption, line.value);
        Item();
        Quoted(caption);
    }
    out.push_back(']');
    Key("fields");
    out.push_back('{');
    for (const vin::Field& field : vin::Fields(*page)) {
        const vin::Value value = vin::ValueOf(result.labels[field.row], field.code);
        Key(field.id);
        if (value.null) {
            out.append("null");
        } else {
            caption.clear();
            vin::AppendValue(caption, value);
            Quoted(caption);
        }
    }
    out.push_back('}');
    const vin::Page* target = vin::HintTarget(*page, t);
    Key("hint");
    out.append(std::to_string(IndexOf(target)));
    Pair("hintText", target != nullptr ? vin::HintText(*target) : std::string());
    Pair("model", vin::ModelLine(*page, result));
    out.push_back('}');
    return out.c_str();
}

// The page's results as one block of text, as the command line writes it.
EMSCRIPTEN_KEEPALIVE const char* vin_text_block(int index, std::size_t size) {
    out.clear();
    if (const vin::Page* page = PageAt(index)) {
        const vin::Text t = BoxText(*page, size);
        vin::Decode(*page, t, result);
        vin::AppendTextBlock(out, *page, t, result);
    }
    return out.c_str();
}

// Every caption that a label of the page can show (pieces as the window's length of W), for
// checking that the page has room for the longest.
EMSCRIPTEN_KEEPALIVE const char* vin_captions(int index, int row) {
    out.assign("[");
    const vin::Page* page = PageAt(index);
    if (page != nullptr && row >= 0 && static_cast<std::size_t>(row) < page->rows.size()) {
        for (const std::string& caption :
             vin::PossibleCaptions(*page, static_cast<vin::LabelIndex>(row))) {
            Item();
            Quoted(caption);
        }
    }
    out.push_back(']');
    return out.c_str();
}

}  // extern "C"
