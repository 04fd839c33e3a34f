/*
 * Exercises the conversions between UTF-8 and code points, the escaping for JSON, the visible form
 * of control characters, and the upper-casing and cutting of typed text. Tables of named cases
 * feed parameterized tests, which push each case through several forms of the same operation, such
 * as a returned string, an appended one and a caller's buffer, and expect one result from them.
 * Plain tests add loops over the control characters and input that does not fit the tables. The
 * tables are constant, so the tests share no changing state.
 */
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages.h"

namespace vin {
namespace {

// One letter keeps the expected rows readable: one R stands for one replaced byte.
constexpr char32_t R = kReplacementCharacter;

// ---- Decoding ---------------------------------------------------------------------------------

// Bytes, the code points a replacing reader makes of them (each byte that does not begin a whole
// valid sequence as one U+FFFD, as the command line reads a line today), and how many of them
// come before the first invalid sequence.
struct DecodeCase {
    // Becomes part of the gtest name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    // A plain literal ends at its first zero byte when it becomes a string; the row with a NUL
    // therefore passes its length of 4 as well.
    std::string bytes;
    std::u32string replaced;
    std::size_t valid_prefix;  // code points before the first invalid sequence
    bool valid;
};

// gtest finds this by the argument's type and prints the name on a failure instead of the raw
// bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

// Decoding resumes right after a replaced byte. In F0 9F D0 96 the first two bytes become one R
// each, and D0 96 still gives U+0416. Some literals are split because a hex escape swallows each
// hex digit that follows: written in one piece, \x82A would be a single number.
const DecodeCase kDecodeCases[] = {
    {"Empty", "", U"", 0, true},
    {"AsciiVin", "WVWZZZ1JZ3W386752", U"WVWZZZ1JZ3W386752", 17, true},
    {"AsciiControls", std::string("A\0\x1F\x7F", 4), std::u32string(U"A\0\x1F\x7F", 4), 4, true},
    // The ends of each length of RFC 3629's table.
    {"TwoBytesLowest", "\xC2\x80", U"\u0080", 1, true},
    {"TwoBytesHighest", "\xDF\xBF", U"\u07FF", 1, true},
    {"Cyrillic", "\xD0\x96\xD1\x91", U"\u0416\u0451", 2, true},
    {"ThreeBytesLowest", "\xE0\xA0\x80", U"\u0800", 1, true},
    {"BelowSurrogates", "\xED\x9F\xBF", U"\uD7FF", 1, true},
    {"AboveSurrogates", "\xEE\x80\x80", U"\uE000", 1, true},
    {"LineSeparator", "\xE2\x80\xA8", U"\u2028", 1, true},
    {"ThreeBytesHighest", "\xEF\xBF\xBF", U"\uFFFF", 1, true},
    {"FourBytesLowest", "\xF0\x90\x80\x80", U"\U00010000", 1, true},
    {"Emoji", "\xF0\x9F\x98\x80", U"\U0001F600", 1, true},
    {"FourBytesHighest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", 1, true},
    {"AsciiRunsAroundOthers",
     "ABCDEFGHIJ\xD0\x96KLMNOPQRSTUV\xF0\x9F\x98\x80WXYZ0123",
     U"ABCDEFGHIJ\u0416KLMNOPQRSTUV\U0001F600WXYZ0123",
     36,
     true},
    // Surrogates and values past U+10FFFF are no characters: every byte is replaced.
    {"FirstSurrogate", "\xED\xA0\x80", {R, R, R}, 0, false},
    {"LastSurrogate", "\xED\xBF\xBF", {R, R, R}, 0, false},
    {"PastTheLastCodePoint", "\xF4\x90\x80\x80", {R, R, R, R}, 0, false},
    {"LeadF5", "\xF5\x80\x80\x80", {R, R, R, R}, 0, false},
    // Overlong forms.
    {"OverlongSlashTwo", "\xC0\xAF", {R, R}, 0, false},
    {"OverlongC1", "\xC1\xBF", {R, R}, 0, false},
    {"OverlongSlashThree", "\xE0\x80\xAF", {R, R, R}, 0, false},
    {"OverlongThreeHighest", "\xE0\x9F\xBF", {R, R, R}, 0, false},
    {"OverlongSlashFour", "\xF0\x80\x80\xAF", {R, R, R, R}, 0, false},
    {"OverlongFourHighest", "\xF0\x8F\xBF\xBF", {R, R, R, R}, 0, false},
    // Sequences cut short: at the end, and before another character.
    {"CutTwoAtEnd", "A\xC3", {U'A', R}, 1, false},
    {"CutThreeAtEnd", "\xE2\x82", {R, R}, 0, false},
    {"CutFourAtEnd", "\xF0\x9F\x98", {R, R, R}, 0, false},
    {"CutBeforeAscii",
     "\xE2\x82"
     "A",
     {R, R, U'A'},
     0,
     false},
    {"CutBeforeCyrillic", "\xF0\x9F\xD0\x96", {R, R, U'\u0416'}, 0, false},
    {"LeadBeforeLead", "\xC3\xC3\xA9", {R, U'\u00E9'}, 0, false},
    // Continuation bytes with no lead, and bytes that UTF-8 never uses.
    {"StrayContinuation", "\x80", {R}, 0, false},
    {"StrayContinuations",
     "A\xBF\x80"
     "B",
     {U'A', R, R, U'B'},
     1,
     false},
    {"ByteFE", "\xFE", {R}, 0, false},
    {"ByteFF",
     "\xFF"
     "Z",
     {R, U'Z'},
     0,
     false},
    {"InvalidInsideAsciiRun",
     "ABCDEFGH\xFFIJKLMNOPQ",
     {U'A',
      U'B',
      U'C',
      U'D',
      U'E',
      U'F',
      U'G',
      U'H',
      R,
      U'I',
      U'J',
      U'K',
      U'L',
      U'M',
      U'N',
      U'O',
      U'P',
      U'Q'},
     8,
     false},
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ReadsByThePolicy) {
    const DecodeCase& c = GetParam();
    // The old content must vanish: a decoder that appended to its output would fail the comparison
    // below.
    std::u32string out = U"left over";
    EXPECT_EQ(DecodeUtf8(c.bytes, out, Invalid::Replace), c.valid);
    EXPECT_EQ(out, c.replaced);
    // Replacing in UTF-8 has to agree with replacing in code points and encoding afterwards.
    EXPECT_EQ(Utf8Replacing(c.bytes), ToUtf8(c.replaced));

    // This form stops at the first invalid sequence and keeps what came before. For "A\xC3" the
    // replacing form gives A and R, this one only A. The output still holds the earlier result, so
    // overwriting is checked again.
    EXPECT_EQ(FromUtf8(c.bytes, out), c.valid);
    EXPECT_EQ(out, c.replaced.substr(0, c.valid_prefix));
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);

    // Into a buffer with room for one code point a byte, nothing past it.
    std::vector<char32_t> room(c.bytes.size());
    // One slot for each input byte is enough, since a byte yields at most one code point, even
    // when it is replaced.
    const Decoded decoded = DecodeUtf8(c.bytes, room.data(), Invalid::Replace);
    EXPECT_EQ(std::u32string(room.data(), decoded.end), c.replaced);
    EXPECT_EQ(decoded.valid, c.valid);

    // The way back works for valid input only. A replaced byte would be encoded as EF BF BD, and
    // the count of non-continuation bytes equals the number of code points only in well-formed
    // text.
    if (c.valid) {
        EXPECT_EQ(ToUtf8(c.replaced), c.bytes);
        EXPECT_EQ(CodePoints(c.bytes), c.replaced.size());
    }
}

// The generator turns each row's name into the test name; without it the cases would show up as
// bare numbers.
INSTANTIATE_TEST_SUITE_P(Utf8, DecodeTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Encoding ---------------------------------------------------------------------------------

struct EncodeCase {
    const char* name;
    std::u32string text;
    std::string utf8;
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << c.name;
}

const EncodeCase kEncodeCases[] = {
    {"Ascii", U"WVWZZZ1JZ3W386752", "WVWZZZ1JZ3W386752"},
    {"Nul", std::u32string(1, U'\0'), std::string(1, '\0')},
    {"TwoBytes", U"\u0080\u07FF\u0416", "\xC2\x80\xDF\xBF\xD0\x96"},
    {"ThreeBytes", U"\u0800\uFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
    {"FourBytes", U"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    // What is no character is written as U+FFFD.
    {"LoneSurrogates",
     {0xD800, U'A', 0xDFFF},
     "\xEF\xBF\xBD"
     "A"
     "\xEF\xBF\xBD"},
    {"PastTheLastCodePoint", {0x110000, 0xFFFFFFFF}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
};

class EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

// Three ways of writing the same text must agree: the whole string at once, one character at a
// time, and into a buffer.
TEST_P(EncodeTest, WritesUtf8) {
    const EncodeCase& c = GetParam();
    EXPECT_EQ(ToUtf8(c.text), c.utf8);
    // The leading x shows that AppendUtf8 adds to the string and leaves its content alone.
    std::string one_by_one = "x";
    for (const char32_t ch : c.text) {
        AppendUtf8(one_by_one, ch);
    }
    EXPECT_EQ(one_by_one, "x" + c.utf8);
    // Sized for the worst case, in which each code point needs the longest UTF-8 form.
    std::vector<char> room(c.text.size() * kLongestUtf8);
    EXPECT_EQ(std::string(room.data(), WriteUtf8(room.data(), c.text)), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Utf8, EncodeTest, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Counting looks only at whether a byte is a continuation byte, so it needs no valid input. In 7F
// C0 80 FF only 80 is left out, which gives 3.
TEST(CodePointsTest, CountsEveryByteButContinuationBytes) {
    // Ten bytes, so the count has to carry on past the first eight.
    EXPECT_EQ(CodePoints("\xD0\x96\xD1\x91\xD0\x96\xD1\x91\xD0\x96"), 5u);  // eight at a time
    // Eighteen bytes: 8 letters, one four-byte character, 3 letters and one three-byte character
    // make 13.
    EXPECT_EQ(CodePoints("ABCDEFGH\xF0\x9F\x98\x80XYZ\xE2\x80\xA8"), 13u);
    EXPECT_EQ(CodePoints("\x7F\xC0\x80\xFF"), 3u);
}

// ---- JSON strings -----------------------------------------------------------------------------

// The escaped form of each control character below U+0020 (RFC 8259, with the short forms the
// command line writes).
const char* const kJsonControls[0x20] = {
    "\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005", "\\u0006", "\\u0007",
    "\\b",     "\\t",     "\\n",     "\\u000b", "\\f",     "\\r",     "\\u000e", "\\u000f",
    "\\u0010", "\\u0011", "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017",
    "\\u0018", "\\u0019", "\\u001a", "\\u001b", "\\u001c", "\\u001d", "\\u001e", "\\u001f",
};

// Every escaping function gives the same bytes, for UTF-8 and for code points, into a string
// and into room for its longest form.
void ExpectJson(const std::string& utf8, const std::u32string& text, const std::string& escaped) {
    // The brace must survive, which shows that escaping appends.
    std::string out = "{";
    AppendJsonEscaped(out, utf8);
    EXPECT_EQ(out, "{" + escaped);
    out = "{";
    AppendJsonEscaped(out, Text(text));
    EXPECT_EQ(out, "{" + escaped);
    // Here the room is reckoned by bytes, below by code points, which can be fewer: Ж"Ж is 5 bytes
    // but 3 code points. The longest escape must therefore also cover a character's plain UTF-8
    // form.
    std::vector<char> room(utf8.size() * kLongestJsonEscape);
    EXPECT_EQ(std::string(room.data(), WriteJsonEscaped(room.data(), utf8)), escaped);
    room.assign(text.size() * kLongestJsonEscape, 0);
    EXPECT_EQ(std::string(room.data(), WriteJsonEscaped(room.data(), Text(text))), escaped);
}

TEST(JsonTest, EscapesEveryControlCharacter) {
    for (char32_t c = 0; c < 0x20; ++c) {
        // The cast makes the trace show the control's number.
        SCOPED_TRACE(static_cast<unsigned>(c));
        // The count constructor keeps the NUL of the first round, where a C string would come out
        // empty.
        ExpectJson(std::string(1, static_cast<char>(c)), std::u32string(1, c), kJsonControls[c]);
        // Inside runs of eight and more bytes that need nothing.
        ExpectJson("ABCDEFGH" + std::string(1, static_cast<char>(c)) + "IJKLMNOPQ",
                   U"ABCDEFGH" + std::u32string(1, c) + U"IJKLMNOPQ",
                   std::string("ABCDEFGH") + kJsonControls[c] + "IJKLMNOPQ");
    }
    // Room for six bytes a character is enough for a text of nothing but controls.
    std::string all;
    std::string escaped;
    for (char32_t c = 0; c < 0x20; ++c) {
        all.push_back(static_cast<char>(c));
        escaped += kJsonControls[c];
    }
    // 64 characters have room for 384 bytes. Each set of 32 has five two-byte escapes and 27 of
    // six bytes, which is 172, so 344 bytes are written.
    ExpectJson(all + all,
               std::u32string(all.begin(), all.end()) + std::u32string(all.begin(), all.end()),
               escaped + escaped);
}

struct JsonCase {
    const char* name;
    // Must be valid UTF-8, because the test derives the code points from it.
    std::string utf8;
    std::string escaped;
};

void PrintTo(const JsonCase& c, std::ostream* os) {
    *os << c.name;
}

// Positions matter in the long rows: the quote after ABCDEFGH is the first byte of the second
// group of eight, and the backslash after P the first of the third. DEL, U+0085, U+2028 and U+2029
// pass through unescaped.
const JsonCase kJsonCases[] = {
    {"Vin", "WVWZZZ1JZ3W386752", "WVWZZZ1JZ3W386752"},
    {"Quote", "A\"B", "A\\\"B"},
    {"Backslash", "A\\B", "A\\\\B"},
    {"QuotesInALongRun", "0123456789\"abcdefgh\\", "0123456789\\\"abcdefgh\\\\"},
    {"BackslashInAnEightByteRun", "ABCDEFGHIJKLMNOP\\QRSTUVW", "ABCDEFGHIJKLMNOP\\\\QRSTUVW"},
    {"QuoteInAnEightByteRun", "ABCDEFGH\"IJKLMNO", "ABCDEFGH\\\"IJKLMNO"},
    {"SlashAsItIs", "a/b", "a/b"},
    {"DelAsItIs", "\x7F", "\x7F"},
    {"NextLineAsItIs", "\xC2\x85", "\xC2\x85"},
    {"LineSeparatorAsItIs", "\xE2\x80\xA8\xE2\x80\xA9", "\xE2\x80\xA8\xE2\x80\xA9"},
    {"Cyrillic", "\xD0\x96\"\xD0\x96", "\xD0\x96\\\"\xD0\x96"},
    {"Astral", "\xF0\x9F\x98\x80\t", "\xF0\x9F\x98\x80\\t"},
};

// The instantiation registers this suite as Json/JsonTest, so the plain tests of the same name do
// not clash with its fixture.
class JsonTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonTest, EscapesTheQuoteAndTheBackslashOnly) {
    const JsonCase& c = GetParam();
    std::u32string text;
    // ASSERT, since with a failed conversion the two inputs of ExpectJson would no longer be the
    // same text.
    ASSERT_TRUE(FromUtf8(c.utf8, text));
    ExpectJson(c.utf8, text, c.escaped);
}

INSTANTIATE_TEST_SUITE_P(Json, JsonTest, ::testing::ValuesIn(kJsonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two overloads differ on bad input: UTF-8 is copied byte for byte, even when invalid, whereas
// a code point that is no character becomes U+FFFD.
TEST(JsonTest, TakesUtf8ByteForByteAndCodePointsAsCharacters) {
    std::string out;
    AppendJsonEscaped(out, std::string_view("\xFF\xC3\"", 3));  // invalid bytes stay
    EXPECT_EQ(out, "\xFF\xC3\\\"");
    out.clear();
    AppendJsonEscaped(out, Text(std::u32string{0xD800, U'"', 0x110000}));  // no characters: U+FFFD
    EXPECT_EQ(out, "\xEF\xBF\xBD\\\"\xEF\xBF\xBD");
    // JsonString also puts the enclosing quotes around the escaped text.
    EXPECT_EQ(JsonString("Сч\"ёт\n"), "\"Сч\\\"ёт\\n\"");
}

// ---- Visible control characters ---------------------------------------------------------------

const char* const kVisibleControls[0x20] = {
    "\\x00", "\\x01", "\\x02", "\\x03", "\\x04", "\\x05", "\\x06", "\\x07",
    "\\x08", "\\t",   "\\n",   "\\x0b", "\\x0c", "\\r",   "\\x0e", "\\x0f",
    "\\x10", "\\x11", "\\x12", "\\x13", "\\x14", "\\x15", "\\x16", "\\x17",
    "\\x18", "\\x19", "\\x1a", "\\e",   "\\x1c", "\\x1d", "\\x1e", "\\x1f",
};

TEST(VisibleTest, ShowsEveryC0Control) {
    for (char32_t c = 0; c < 0x20; ++c) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        // The angle brackets show that the neighbours of the control stay untouched.
        const std::string expected = std::string("<") + kVisibleControls[c] + ">";
        const std::u32string text = {U'<', c, U'>'};
        // Built from a list of characters, so the string is three long even when the middle one is
        // NUL.
        const std::string utf8 = {'<', static_cast<char>(c), '>'};
        EXPECT_EQ(Visible(Text(text)), expected);
        EXPECT_EQ(Visible(std::string_view(utf8)), expected);
    }
}

struct VisibleCase {
    const char* name;
    std::string utf8;
    std::string shown;
};

void PrintTo(const VisibleCase& c, std::ostream* os) {
    *os << c.name;
}

const VisibleCase kVisibleCases[] = {
    {"Del",
     "a\x7F"
     "b",
     "a\\x7fb"},
    {"FirstC1", "\xC2\x80", "\\u0080"},
    {"NextLine", "\xC2\x85", "\\u0085"},
    {"LastC1", "\xC2\x9F", "\\u009f"},
    {"NoBreakSpaceAsItIs", "\xC2\xA0", "\xC2\xA0"},
    {"BackslashDoubled", "C:\\x41", "C:\\\\x41"},
    {"TextAsItIs",
     "1J4FY19P1RP1234 \xD0\x96\xF0\x9F\x98\x80",
     "1J4FY19P1RP1234 \xD0\x96\xF0\x9F\x98\x80"},
    {"EscapeSequence", "\x1B[31m", "\\e[31m"},
};

class VisibleTest : public ::testing::TestWithParam<VisibleCase> {};

// Both overloads get the same valid text and must show the same; they part only on invalid input,
// which has its own test.
TEST_P(VisibleTest, ShowsControlsAndKeepsTheRest) {
    const VisibleCase& c = GetParam();
    std::u32string text;
    ASSERT_TRUE(FromUtf8(c.utf8, text));
    EXPECT_EQ(Visible(Text(text)), c.shown);
    EXPECT_EQ(Visible(std::string_view(c.utf8)), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Visible, VisibleTest, ::testing::ValuesIn(kVisibleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each byte outside a valid sequence is shown by itself, so a cut E2 82 gives two escapes and an
// encoded surrogate three. A lone surrogate given as a code point has no bytes to show and becomes
// U+FFFD.
TEST(VisibleTest, ShowsBytesThatAreNoUtf8AsHex) {
    EXPECT_EQ(Visible(std::string_view("a\xFF\xE2\x82"
                                       "b")),
              "a\\xff\\xe2\\x82b");
    EXPECT_EQ(Visible(std::string_view("\xED\xA0\x80")), "\\xed\\xa0\\x80");
    EXPECT_EQ(Visible(Text(U"\xD800")), "\xEF\xBF\xBD");
}

// ---- What an edit box keeps -------------------------------------------------------------------

struct BoxCase {
    const char* name;
    std::u32string text;
    std::u32string upper;  // every character upper-cased, nothing cut
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

// Upper-casing maps one character to one, so both columns have equal length and positions never
// shift. The @, ` and { sit right beside the letter ranges and catch a bound that is off by one.
// In AstralAtTheCut 16 letters precede two astral characters, and a limit of 17 keeps the first of
// them whole.
const BoxCase kBoxCases[] = {
    {"Vin", U"wvwzzz1jz3w386752", U"WVWZZZ1JZ3W386752"},
    {"UpperAlready", U"WVWZZZ1JZ3W386752", U"WVWZZZ1JZ3W386752"},
    {"AsciiAroundTheLetters", U"@`az{~", U"@`AZ{~"},
    // ß has no one upper-case character: it stays, and so does every later position.
    {"SharpS", U"straße", U"STRAßE"},
    {"SharpSAlone", U"ß", U"ß"},
    // Title case and lower case of the DŽ digraph both become its capital.
    {"TitleCase", U"\u01C5\u01C6\u01C4", U"\u01C4\u01C4\u01C4"},
    {"Cyrillic", U"жёлтый Ж", U"ЖЁЛТЫЙ Ж"},
    {"CyrillicUpper", U"ХТА21093", U"ХТА21093"},
    {"MicroSign", U"\u00B5\u00FF", U"\u039C\u0178"},
    // Past the Basic Multilingual Plane, and a lone surrogate, which has no upper case.
    {"Astral", U"\U00010428x", U"\U00010400X"},
    {"LoneSurrogate", {0xD800, U'a', 0xDFFF}, {0xD800, U'A', 0xDFFF}},
    {"LongerThanAVin", U"1j4fy19p1rp123456xyz", U"1J4FY19P1RP123456XYZ"},
    {"LongCyrillic", U"жжжжжжжжжжжжжжжжжжж", U"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"},
    {"AstralAtTheCut",
     U"ABCDEFGHIJKLMNOP\U00010428\U00010428",
     U"ABCDEFGHIJKLMNOP\U00010400\U00010400"},
    // On a page with a limit, the lower-case letters are past the cut: nothing kept changed.
    {"LowerPastTheCut", U"1J4FY19P1RP123456xyz", U"1J4FY19P1RP123456XYZ"},
};

class BoxTextTest : public ::testing::TestWithParam<BoxCase> {};

// Runs each case on each page, once through the returning form, once in place on a string and once
// on a raw buffer.
TEST_P(BoxTextTest, UpperCasesEachCharacterThenCutsToThePageLimit) {
    const BoxCase& c = GetParam();
    for (const Page* page : Pages()) {
        SCOPED_TRACE(std::string(page->name));
        // A max_length of 0 means no limit, so the whole text is expected. For a text shorter than
        // the limit substr simply returns all of it.
        const std::size_t limit = page->max_length != 0 ? page->max_length : c.text.size();
        const std::u32string expected = c.upper.substr(0, limit);
        EXPECT_EQ(BoxText(*page, Text(c.text)), expected);

        std::u32string in_place = c.text;
        BoxText(*page, in_place);
        EXPECT_EQ(in_place, expected);

        std::u32string buffer = c.text;
        bool changed = false;
        // The raw form cannot shrink its buffer; only the first kept characters are the result.
        const std::size_t kept = BoxText(*page, buffer.data(), buffer.size(), &changed);
        EXPECT_EQ(buffer.substr(0, kept), expected);
        // The flag speaks of the kept part alone. With a limit of 17, 1J4FY19P1RP123456xyz loses
        // its tail yet counts as unchanged; without a limit xyz becomes XYZ and the flag is set.
        EXPECT_EQ(changed, c.text.substr(0, limit) != expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Box, BoxTextTest, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoxTextTest, CutsOnlyTheJeepPageToSeventeenCodePoints) {
    EXPECT_EQ(kJeep.max_length, 17u);
    EXPECT_EQ(BoxText(kJeep, Text(U"1j4fy19p1rp123456xyz")), U"1J4FY19P1RP123456");
    // The limit counts code points: seventeen Cyrillic letters stay, though each takes two bytes
    // in UTF-8.
    EXPECT_EQ(BoxText(kJeep, Text(U"жжжжжжжжжжжжжжжжжжж")), std::u32string(17, U'Ж'));
    EXPECT_EQ(BoxText(kAudi, Text(U"1j4fy19p1rp123456xyz")), U"1J4FY19P1RP123456XYZ");
}

}  // namespace
}  // namespace vin
