// Turns every typed or pasted character into its upper case, one character for one, so that the
// decoders see upper-case text at unchanged positions; where the box has a limit, keeps at most
// that many characters (code points, never half of a surrogate pair).
#pragma once

#include <QStringView>
#include <QValidator>
#include <string>

// The text as the decoders read it, into `out`: a surrogate pair is one code point, and a lone
// surrogate one too, kept as it is (where QString::toUcs4 would make it U+FFFD).
void appendCodePoints(QStringView text, std::u32string& out);

class UpperCaseValidator : public QValidator {
    Q_OBJECT

  public:
    // maxCharacters: the most characters the box holds; 0 for any number.
    explicit UpperCaseValidator(int maxCharacters = 0, QObject* parent = nullptr)
        : QValidator(parent), maxCharacters_(maxCharacters) {}
    explicit UpperCaseValidator(QObject* parent) : UpperCaseValidator(0, parent) {}

    State validate(QString& input, int& pos) const override;

    // Each character to its single upper-case character; characters whose upper case is more
    // than one character (such as ß) stay as they are.
    static void toUpperInPlace(QString& text);

    // Cuts the text to at most maxCharacters code points. What goes is what was typed or
    // pasted last: the characters just before the cursor, then, if still too many, the end.
    // The cursor stays after what is kept of them.
    static void limitInPlace(QString& text, int& cursor, int maxCharacters);

  private:
    int maxCharacters_ = 0;
};
