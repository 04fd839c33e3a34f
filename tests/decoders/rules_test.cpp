/*
 * Checks the decoding engine from the bottom up: cutting a window out of a text, matching the
 * piece against a key, rendering a caption, and running lists of steps that write captions into a
 * Result. Small tables with duplicate and overlapping keys bring out the order in which rows win.
 * The same steps are also run through a StepIndex, whose output must equal that of RunSteps for
 * the pages' tables and for two lists made up here. The model-year table, shared data of the
 * decoders, is checked last.
 */
#include "rules.h"

#include <gtest/gtest.h>

#include "pages.h"
#include "support.h"

namespace vin {
namespace {

using test::U32;

// A window is a start position, counted from 1, and a length. The piece is the part of the window
// that the text covers, so it may be shorter than the length or empty.
struct CutCase {
    const char* name;
    const char* text;
    Window window;
    const char* piece;
};

class CutTest : public ::testing::TestWithParam<CutCase> {};

// Example: the window {12, 6} on the 15 characters of "WAUZZZ44ZMN0123" covers positions 12 to 17,
// of which 12 to 15 exist, so the piece is "0123". A start past the end gives an empty piece and
// no error.
TEST_P(CutTest, CutsThePieceOfTheWindow) {
    const CutCase& c = GetParam();
    const std::u32string text = U32(c.text);
    EXPECT_EQ(ToUtf8(Cut(text, c.window)), c.piece);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, CutTest,
    ::testing::Values(
        CutCase{"inside", "WAUZZZ44ZMN012345", {7, 2}, "44"},
        CutCase{"first_position", "WAU", {1, 1}, "W"},
        CutCase{"runs_past_the_end", "WAUZZZ44ZMN0123", {12, 6}, "0123"},
        CutCase{"starts_at_the_last_character", "WAUZZZ44ZMN", {11, 1}, "N"},
        CutCase{"starts_past_the_end", "WAUZZZ44ZM", {11, 1}, ""},
        CutCase{"empty_text", "", {1, 3}, ""},
        CutCase{"longer_text_is_cut_at_the_window", "WAUZZZ44ZMN012345678", {12, 6}, "012345"},
        CutCase{"one_position_is_one_code_point", "ЖЁЛТЫЙ", {2, 3}, "ЁЛТ"},
        CutCase{"characters_outside_the_basic_plane", "A😀B😀C", {3, 2}, "B😀"}),
    [](const auto& info) { return info.param.name; });

TEST(MatchesTest, ComparesWholePiecesExactly) {
    EXPECT_TRUE(Matches(U"AU", "AU"));
    EXPECT_FALSE(Matches(U"A", "AU")) << "a piece cut short never matches";
    EXPECT_FALSE(Matches(U"", "A"));
    EXPECT_FALSE(Matches(U"AUX", "AU"));
    EXPECT_FALSE(Matches(U"au", "AU")) << "case-sensitive";
    EXPECT_FALSE(Matches(U"W0L", "WOL")) << "digit zero is not the letter O";
    // A code point whose low byte equals an ASCII letter must not match it.
    EXPECT_FALSE(Matches(std::u32string(1, char32_t{0x141}), "A"));
    // The low sixteen bits of this one equal the letter A, so a comparison narrowed to 16 bits
    // would match it by mistake.
    EXPECT_FALSE(Matches(std::u32string(1, char32_t{0x10041}), "A"));
}

TEST(RenderTest, BuildsTheFormsOfAResultText) {
    EXPECT_EQ(Render(Keyed("W", "ФРГ").caption), "\"W\" = ФРГ");
    // Nine characters: three for the quoted key, three for the equals sign with its blanks, three
    // for the Cyrillic letters. Those letters take two bytes each, so a byte count would give 12.
    EXPECT_EQ(CodePoints(Render(Keyed("W", "ФРГ").caption)), 9u);
    EXPECT_EQ(Render(Quoted("JT1").caption), "\"JT1\"");
    // The key serves only for matching here and does not show in the caption.
    EXPECT_EQ(Render(Plain("4", "Красины").caption), "Красины");
    EXPECT_EQ(Render(Caption::NoData()), "нет данных");
    // An empty piece stays empty; it is not turned into the no-data text.
    EXPECT_EQ(Render(Caption::OfPiece(U"")), "");
}

TEST(RenderTest, BlankFillsToAWidthCountedInCharacters) {
    EXPECT_EQ(Render(Caption::Of("M3", 15)), "M3             ");
    // Cyrillic letters take two bytes each but count one position.
    EXPECT_EQ(Render(Caption::Of("Жук", 5)), "Жук  ");
    // The width is a minimum: a longer text is neither cut nor changed.
    EXPECT_EQ(Render(Caption::Of("Already long", 5)), "Already long");
    EXPECT_EQ(Render(Caption::Of("", 3)), "   ");
}

TEST(Utf8Test, RoundTripsAndRejectsInvalidInput) {
    std::u32string out;
    // The length is given because the text holds a null character, at which a plain C string would
    // end. The eight bytes are 2 + 4 + 1 + 1.
    const std::string text("Ж😀\0Z", 8);
    ASSERT_TRUE(FromUtf8(text, out));
    EXPECT_EQ(out, (std::u32string{U'Ж', U'😀', U'\0', U'Z'}));
    EXPECT_EQ(ToUtf8(out), text);
    // In order: a missing continuation byte, a wrong one, an overlong form, a surrogate, a value
    // above U+10FFFF, a byte that UTF-8 does not use, and an overlong form in two bytes.
    for (const char* bad : {"\xC3",
                            "\xC3\x28",
                            "\xE0\x80\x80",
                            "\xED\xA0\x80",
                            "\xF4\x90\x80\x80",
                            "\xFF",
                            "\xC0\xAF"}) {
        EXPECT_FALSE(FromUtf8(bad, out)) << "accepted an invalid sequence";
    }
}

// Duplicate keys show the difference between the step kinds.
constexpr Entry kTwice[] = {Plain("A", "first"), Plain("B", "other"), Plain("A", "second")};
// The second rule needs a "C" in position 3 on top of what the first one needs, so "ABC" satisfies
// both. Its last field gives fill widths: only the model is widened, to 4. The third rule shares
// no text with the others.
constexpr ModelRule kRules[] = {
    {At(1, "AB"), {}, {"m1", "t1", "c1", "f1", "d1", "y1"}},
    {At(1, "AB"), At(3, "C"), {"m2", "t2", "c2", "f2", "d2", "y2"}, {4, 0, 0, 0, 0, 0}},
    {At(1, "ZZ"), {}, {"z", "z", "z", "z", "z", "z"}},
};
// One step of each kind, writing labels 0 to 8 between them without overlap.
constexpr Step kSteps[] = {
    EitherOr(0, {1, 1}, kTwice),
    ResetAndOverwrite(1, {1, 1}, kTwice),
    RawPiece(2, {2, 3}),
    ModelBlock({3, 4, 5, 6, 7, 8}, kRules),
};

std::vector<std::string> RunAll(std::u32string_view text) {
    Result result;
    for (Caption& c : result.labels) {
        // Filled in beforehand so that a label the steps fail to write shows up as "stale" instead
        // of passing for a fresh result.
        c = Caption::Of("stale");
    }
    RunSteps(kSteps, text, result);
    std::vector<std::string> out;
    // Nine is the number of labels that kSteps writes; it has to grow with that list.
    for (std::size_t i = 0; i < 9; ++i) {
        out.push_back(Render(result.labels[i]));
    }
    return out;
}

TEST(StepsTest, EitherOrTakesTheFirstRowResetAndOverwriteTheLast) {
    // Both table steps read "A" from position 1, which matches the first and the third row of
    // kTwice. The raw piece wants positions 2 to 4 and gets the one character that is there.
    const auto c = RunAll(U"AB");
    EXPECT_EQ(c[0], "first");
    EXPECT_EQ(c[1], "second");
    EXPECT_EQ(c[2], "B");
}

// Keys that do not pack into a number (longer than eight characters, not ASCII) and a model
// block whose rules have two first windows.
constexpr Entry kUnpackable[] = {
    Plain("ABCDEFGHJ", "nine"), Plain("\xd0\x96", "zhe"), Plain("A", "a")};
// Table order decides across the different windows. "ABCD" satisfies all four rules and must end
// as "ab2", so an index that groups rules by window still has to apply them in this order.
constexpr ModelRule kTwoWindows[] = {
    {At(2, "B"), {}, {"b", "b", "b", "b", "b", "b"}},
    {At(1, "AB"), At(4, "D"), {"ab", "ab", "ab", "ab", "ab", "ab"}},
    {At(2, "B"), At(3, "C"), {"bc", "bc", "bc", "bc", "bc", "bc"}},
    {At(1, "AB"), {}, {"ab2", "ab2", "ab2", "ab2", "ab2", "ab2"}},
};
constexpr Step kOddSteps[] = {
    EitherOr(0, {1, 9}, kUnpackable),
    ResetAndOverwrite(1, {1, 1}, kUnpackable),
    ModelBlock({2, 3, 4, 5, 6, 7}, kTwoWindows),
};

// Texts that reach every row of the steps' tables: each entry's key and each model rule's keys
// written into a few texts, and those texts cut short at every length.
std::vector<std::u32string> TextsThrough(std::span<const Step> steps) {
    // Starting texts: empty, with no letters, an ordinary number, all non-ASCII, and all null
    // characters.
    const std::vector<std::u32string> bases = {U"",
                                               U"00000000000000000",
                                               U"WAUZZZ44ZMN012345",
                                               U"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ",
                                               std::u32string(17, U'\0')};
    std::vector<std::u32string> texts = bases;
    // Writes a key at a window's start and returns the changed copy. The text is taken by value,
    // so the caller's string stays as it was.
    const auto put = [](std::u32string text, Window window, std::string_view key) {
        std::u32string k = U32(key);
        // A rule without a second condition has an empty window, so the text comes back unchanged.
        if (window.length == 0 || window.start == 0) {
            return text;
        }
        // Pads a text that is too short with zeros up to the end of the key. Otherwise replace
        // would throw when the start lies beyond the end.
        if (text.size() < window.start - 1U + k.size()) {
            text.resize(window.start - 1U + k.size(), U'0');
        }
        text.replace(window.start - 1U, k.size(), k);
        return text;
    };
    for (const Step& step : steps) {
        for (const std::u32string& base : bases) {
            for (const Entry& entry : step.entries) {
                texts.push_back(put(base, step.window, entry.key));
            }
            for (const ModelRule& rule : step.rules) {
                texts.push_back(put(base, rule.first.window, rule.first.key));
                // Builds on the text just added, so both keys of the rule are present. The copy is
                // made before push_back can move the elements.
                texts.push_back(put(texts.back(), rule.second.window, rule.second.key));
            }
        }
    }
    // Taken before the loop, which appends to the same vector; otherwise the prefixes would be cut
    // into prefixes in turn.
    const std::size_t whole = texts.size();
    // Only every seventh text is shortened, which holds the number down; one of 17 characters adds
    // the 17 prefixes of length 0 to 16.
    for (std::size_t i = 0; i < whole; i += 7) {
        for (std::size_t n = 0; n < texts[i].size(); ++n) {
            texts.push_back(texts[i].substr(0, n));
        }
    }
    return texts;
}

// Renders every slot, also those beyond the labels a list uses, so a write to the wrong label is
// seen as well.
std::vector<std::string> Shown(const Result& result) {
    std::vector<std::string> out;
    for (const Caption& caption : result.labels) {
        out.push_back(Render(caption));
    }
    return out;
}

// The index of a list of steps writes what the steps write, for every page and for tables that
// it cannot index.
TEST(StepsTest, StepIndexWritesWhatTheStepsWrite) {
    std::vector<std::span<const Step>> lists = {kSteps, kOddSteps};
    for (const Page* page : Pages()) {
        lists.push_back(page->steps);
    }
    std::size_t compared = 0;
    for (std::span<const Step> steps : lists) {
        const StepIndex index(steps);
        for (const std::u32string& text : TextsThrough(steps)) {
            Result plain;
            Result quick;
            for (std::size_t i = 0; i < kMaxLabels; ++i) {
                // Both results start out the same, so a label that only one of the two ways writes
                // makes them differ.
                plain.labels[i] = quick.labels[i] = Caption::Of("stale");
            }
            RunSteps(steps, text, plain);
            index.Run(text, quick);
            ASSERT_EQ(Shown(quick), Shown(plain)) << ToUtf8(text);
            ++compared;
        }
    }
    // Guards against passing on too little: with few or no texts generated, the loop above would
    // prove next to nothing.
    EXPECT_GT(compared, 10000u);
}

TEST(StepsTest, EveryLabelIsWrittenEvenWithoutAMatch) {
    const auto c = RunAll(U"");
    // Label 2 is left out because it belongs to the raw piece.
    for (std::size_t i : {0, 1, 3, 4, 5, 6, 7, 8}) {
        EXPECT_EQ(c[i], "нет данных") << "label " << i;
    }
    EXPECT_EQ(c[2], "") << "a raw piece is empty, never the no-data text";
}

TEST(StepsTest, ALaterModelRuleOverwritesAnEarlierOne) {
    EXPECT_EQ(
        RunAll(U"ABX"),
        (std::vector<std::string>{"first", "second", "BX", "m1", "t1", "c1", "f1", "d1", "y1"}));
    EXPECT_EQ(
        RunAll(U"ABC"),
        (std::vector<std::string>{"first", "second", "BC", "m2  ", "t2", "c2", "f2", "d2", "y2"}));
    // With "A" alone the two-character window yields one character, so the block falls back to the
    // no-data text.
    EXPECT_EQ(RunAll(U"A")[3], "нет данных") << "a short piece matches no rule";
}

struct YearCase {
    const char* name;
    const char* text;
    const char* year;
};

class ModelYearTest : public ::testing::TestWithParam<YearCase> {};

// A list of one step that writes the shared year table's caption to label 0.
constexpr Step kYearStep[] = {EitherOr(0, kModelYearWindow, kModelYearLetters)};

TEST_P(ModelYearTest, ReadsPositionTen) {
    const std::u32string text = U32(GetParam().text);
    // The label needs no filling beforehand, because the step writes the no-data text when no
    // letter matches.
    Result result;
    RunSteps(kYearStep, text, result);
    EXPECT_EQ(Render(result.labels[0]), GetParam().year);
}

// "H" is 1987 and "J" is 1988: the skipped letter "I" uses up no year. A text of nine characters
// has nothing in position 10 and gives the no-data text.
INSTANTIATE_TEST_SUITE_P(Letters, ModelYearTest,
                         ::testing::Values(YearCase{"A_is_1980", "WAUZZZ44ZAN", "\"A\" = 1980"},
                                           YearCase{"H_is_1987", "WAUZZZ44ZHN", "\"H\" = 1987"},
                                           YearCase{"J_is_1988", "WAUZZZ44ZJ", "\"J\" = 1988"},
                                           YearCase{"P_is_1993", "WAUZZZ44ZP", "\"P\" = 1993"},
                                           YearCase{"V_is_1997", "WAUZZZ44ZV", "\"V\" = 1997"},
                                           YearCase{"Y_is_2000", "WAUZZZ44ZY", "\"Y\" = 2000"},
                                           YearCase{"I", "WAUZZZ44ZI", "нет данных"},
                                           YearCase{"O", "WAUZZZ44ZO", "нет данных"},
                                           YearCase{"Q", "WAUZZZ44ZQ", "нет данных"},
                                           YearCase{"U", "WAUZZZ44ZU", "нет данных"},
                                           YearCase{"Z", "WAUZZZ44ZZ", "нет данных"},
                                           YearCase{"digit", "WAUZZZ44Z1", "нет данных"},
                                           YearCase{"lower_case", "WAUZZZ44Zm", "нет данных"},
                                           YearCase{"nine_characters", "WAUZZZ44Z", "нет данных"}),
                         [](const auto& info) { return info.param.name; });

TEST(ModelYearTest, TableHasTheTwentyOneLettersInOrder) {
    ASSERT_EQ(kModelYearLetters.size(), 21u);
    int year = 1980;
    // Lower than any letter, so the first entry passes the comparison below.
    char previous = 0;
    for (const Entry& entry : kModelYearLetters) {
        ASSERT_EQ(entry.key.size(), 1u);
        // Strictly rising keys also rule out duplicates.
        EXPECT_GT(entry.key[0], previous);
        EXPECT_EQ(std::string_view("IOQU").find(entry.key[0]), std::string_view::npos);
        // The year moves on once per entry, so 21 entries run from 1980 to 2000 without a gap.
        EXPECT_EQ(entry.caption.text, std::to_string(year++));
        previous = entry.key[0];
    }
}

}  // namespace
}  // namespace vin
