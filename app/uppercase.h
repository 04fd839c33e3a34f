// Turns every typed or pasted character into its upper case, one character for one, so that the
// decoders see upper-case text at unchanged positions.
#pragma once

#include <QValidator>

class UpperCaseValidator : public QValidator {
    Q_OBJECT

  public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;

    // Each character to its single upper-case character; characters whose upper case is more
    // than one character (such as ß) stay as they are.
    static void toUpperInPlace(QString& text);
};
