// The few rules that every table decoder follows: windows and pieces, exact comparison, the
// forms of a result text, the kinds of step and the model-year letter table.
//
// A decoder reads the text as Unicode code points, one code point per position. Captions are
// not built while decoding: a caption names a static UTF-8 text (or a piece of the input) and
// how to show it, and is rendered only when someone wants to read it. So a decode allocates
// nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "utf8.h"

namespace vin {

// The no-data text that a label shows when nothing was found for its field.
inline constexpr std::string_view kNoData = "нет данных";

// A fixed part of the text: 1-based start and length.
struct Window {
    std::uint8_t start = 0;
    std::uint8_t length = 0;
};

// The part of the text inside the window: shorter where the text ends inside the window, empty
// where the text ends before it.
constexpr Text Cut(Text text, Window window) {
    if (window.start == 0 || window.start > text.size()) {
        return {};
    }
    return text.substr(window.start - 1, window.length);
}

// Exact comparison of a piece with a key: same length, same characters, case-sensitive. Keys
// are ASCII (every key of every table is), so one code point is compared with one byte.
constexpr bool Matches(Text piece, std::string_view key) {
    if (piece.size() != key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (piece[i] != static_cast<unsigned char>(key[i])) {
            return false;
        }
    }
    return true;
}

// How a caption is shown.
enum class Form : std::uint8_t {
    Plain,   // the text alone, blank-filled to `width` characters when width is set
    Keyed,   // "KEY" = TEXT
    Quoted,  // "KEY"
    Piece,   // a piece of the input, unchanged
};

struct Caption {
    Form form = Form::Plain;
    std::uint8_t width = 0;  // blank-filling width in characters (Plain only); 0: none
    std::string_view key;
    std::string_view text = kNoData;
    Text piece;

    static constexpr Caption NoData() { return {}; }
    static constexpr Caption Of(std::string_view text, std::uint8_t width = 0) {
        return {Form::Plain, width, {}, text, {}};
    }
    static constexpr Caption OfPiece(Text piece) { return {Form::Piece, 0, {}, {}, piece}; }

    friend constexpr bool operator==(const Caption&, const Caption&) = default;
};

// The caption as the label shows it, in UTF-8.
std::string Render(const Caption& caption);
void AppendRendered(std::string& out, const Caption& caption);

// One row of a lookup table: the key and what the label shows when the piece equals it.
struct Entry {
    std::string_view key;
    Caption caption;
};

// "KEY" = MEANING
constexpr Entry Keyed(std::string_view key, std::string_view meaning) {
    return {key, {Form::Keyed, 0, key, meaning, {}}};
}
// The text alone.
constexpr Entry Plain(std::string_view key, std::string_view text) {
    return {key, Caption::Of(text)};
}
// "KEY"
constexpr Entry Quoted(std::string_view key) {
    return {key, {Form::Quoted, 0, key, {}, {}}};
}

// Up to eight ASCII characters packed into one number, so that a model rule's key is compared
// in one step. Pieces that hold anything else pack to kUnpackable, which equals no key.
inline constexpr std::uint64_t kUnpackable = ~std::uint64_t{0};

constexpr std::uint64_t Packed(std::string_view key) {
    if (key.size() > 8) {
        return kUnpackable;
    }
    std::uint64_t packed = 0;
    for (char c : key) {
        packed = (packed << 8) | static_cast<unsigned char>(c);
    }
    return packed;
}

constexpr std::uint64_t Packed(Text piece) {
    if (piece.size() > 8) {
        return kUnpackable;
    }
    std::uint64_t packed = 0;
    for (char32_t c : piece) {
        if (c == 0 || c > 0x7F) {
            return kUnpackable;
        }
        packed = (packed << 8) | c;
    }
    return packed;
}

// A condition of a model rule: the piece of the window equals the key. A condition without a
// window always holds.
struct Condition {
    Window window;
    std::string_view key;
    std::uint64_t packed = 0;  // Packed(key)

    constexpr bool HoldsFor(Text text) const {
        return window.length == 0 || Matches(Cut(text, window), key);
    }
};

// The key at a start position: the window is as long as the key. Keys of model rules are ASCII
// and at most eight characters long.
constexpr Condition At(std::uint8_t start, std::string_view key) {
    if (key.empty() || key.size() > 8) {
        throw "a model rule's key has one to eight characters";
    }
    for (char c : key) {
        if (c == 0 || static_cast<unsigned char>(c) > 0x7F) {
            throw "a model rule's key is ASCII";
        }
    }
    return {{start, static_cast<std::uint8_t>(key.size())}, key, Packed(key)};
}

inline constexpr std::size_t kBlock = 6;  // model, type, maker code, fuel, doors, years
using BlockTexts = std::array<std::string_view, kBlock>;
using BlockWidths = std::array<std::uint8_t, kBlock>;

// A model rule: when both conditions hold, it writes its six texts into the model block,
// each blank-filled to its width (0: as it stands).
struct ModelRule {
    Condition first;
    Condition second;
    BlockTexts texts;
    BlockWidths widths{};
};

// The same widths for every rule of a table.
template <std::size_t N>
constexpr std::array<ModelRule, N> BlankFilled(std::array<ModelRule, N> rules, BlockWidths widths) {
    for (ModelRule& rule : rules) {
        rule.widths = widths;
    }
    return rules;
}

// Tables of rules one after another, in their order.
template <std::size_t... N>
constexpr std::array<ModelRule, (N + ...)> Joined(const std::array<ModelRule, N>&... tables) {
    std::array<ModelRule, (N + ...)> all{};
    std::size_t i = 0;
    for (std::span<const ModelRule> table : {std::span<const ModelRule>(tables)...}) {
        for (const ModelRule& rule : table) {
            all[i++] = rule;
        }
    }
    return all;
}

// The kinds of step by which a decoder writes its labels.
enum class StepKind : std::uint8_t {
    EitherOr,           // the first matching row, else the no-data text
    ResetAndOverwrite,  // the no-data text, then every matching row in turn: the last one decides
    RawPiece,           // the piece itself, possibly empty
    ModelBlock,         // six labels to the no-data text, then every matching rule in turn
};

using LabelIndex = std::uint8_t;
using BlockLabels = std::array<LabelIndex, kBlock>;

struct Step {
    StepKind kind = StepKind::EitherOr;
    LabelIndex label = 0;
    Window window;
    std::span<const Entry> entries;
    BlockLabels block{};
    std::span<const ModelRule> rules;
};

constexpr Step EitherOr(LabelIndex label, Window window, std::span<const Entry> entries) {
    return {StepKind::EitherOr, label, window, entries, {}, {}};
}
constexpr Step ResetAndOverwrite(LabelIndex label, Window window, std::span<const Entry> entries) {
    return {StepKind::ResetAndOverwrite, label, window, entries, {}, {}};
}
constexpr Step RawPiece(LabelIndex label, Window window) {
    return {StepKind::RawPiece, label, window, {}, {}, {}};
}
constexpr Step ModelBlock(BlockLabels labels, std::span<const ModelRule> rules) {
    return {StepKind::ModelBlock, 0, {}, {}, labels, rules};
}

// Most labels a page has, and most lines of a report.
inline constexpr std::size_t kMaxLabels = 11;
inline constexpr std::size_t kMaxReportLines = 11;

struct ReportLine {
    std::string_view prefix;
    Caption value;
};

// What one decode leaves: a caption per label, in the page's row order, and for the pages that
// write one, the lines of the report.
struct Result {
    std::array<Caption, kMaxLabels> labels{};
    std::array<ReportLine, kMaxReportLines> report{};
    std::size_t report_lines = 0;

    std::span<const ReportLine> Report() const { return {report.data(), report_lines}; }
};

// Runs the steps in their order over the text.
void RunSteps(std::span<const Step> steps, Text text, Result& result);

// A list of steps made quick to run, built once: each table's keys packed into numbers (an
// entry's key, a model rule's first key grouped by its window and sorted), so that a step finds
// its matching rows by number instead of comparing every row. A step whose keys do not all pack
// (longer than eight characters, or not ASCII) is run as RunSteps runs it. RunSteps with the
// index writes exactly what RunSteps without it writes.
class StepIndex {
  public:
    explicit StepIndex(std::span<const Step> steps);

    // Runs the steps it was built for over the text.
    void Run(Text text, Result& result) const;

  private:
    // The rules of a model block whose first conditions share a window: their indices among the
    // step's rules sorted by key and, within a key, in their order; and a hash table of the keys,
    // each bucket naming the run of rules with its key.
    struct Bucket {
        std::uint64_t packed = 0;
        std::uint16_t begin = 0;  // in rules
        std::uint16_t count = 0;  // 0: an empty bucket
    };
    struct Group {
        Window window;
        std::vector<std::uint16_t> rules;
        std::vector<Bucket> buckets;  // a power of two of them, at most half full
        unsigned shift = 0;           // 64 minus the bits of a bucket's number
    };
    struct Indexed {
        const Step* step = nullptr;
        bool packs = false;               // false: run the step as it stands
        std::vector<std::uint64_t> keys;  // either-or, reset-and-overwrite: entry by entry
        std::vector<Group> groups;        // model block
    };

    void RunModelBlock(const Indexed& indexed, Text text, Result& result) const;
    // The bucket of a key: its own, or the empty one where it would go.
    static std::size_t BucketOf(const Group& group, std::uint64_t packed);

    std::span<const Step> steps_;
    std::vector<Indexed> indexed_;
};

// The model year at position 10, the letters A to Y without I, O, Q and U (1980 to 2000).
inline constexpr Window kModelYearWindow{10, 1};
inline constexpr std::array<Entry, 21> kModelYearLetters = {
    Keyed("A", "1980"), Keyed("B", "1981"), Keyed("C", "1982"), Keyed("D", "1983"),
    Keyed("E", "1984"), Keyed("F", "1985"), Keyed("G", "1986"), Keyed("H", "1987"),
    Keyed("J", "1988"), Keyed("K", "1989"), Keyed("L", "1990"), Keyed("M", "1991"),
    Keyed("N", "1992"), Keyed("P", "1993"), Keyed("R", "1994"), Keyed("S", "1995"),
    Keyed("T", "1996"), Keyed("V", "1997"), Keyed("W", "1998"), Keyed("X", "1999"),
    Keyed("Y", "2000"),
};

}  // namespace vin
