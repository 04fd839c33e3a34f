// A location note as flowing paragraphs, for a front end that wraps text to its own width (the
// web page). The notes are stored as the system gives them: hard-wrapped lines joined by
// carriage returns, which the window shows as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vin {

// The note's paragraphs, in UTF-8. An empty line (or several) ends a paragraph. Inside one, a
// line break and the blanks around it become one blank, with two exceptions: a word hyphenated
// across the break ("идентифи-" before "кационный": a lower-case letter and a hyphen at the end
// of the line, a lower-case letter starting the next) is joined without its hyphen, and any
// other hyphen glued to the end of a line ("3-" before "ей", "D-" before "E") stays, with the
// next line following it directly. A line that starts an item of a numbered list ("2. Под
// капотом") keeps its break, as a line feed.
std::vector<std::string> NoteParagraphs(std::string_view note);

}  // namespace vin
