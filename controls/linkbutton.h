// A button drawn as a link: its text alone, underlined, in the colour of links, with a pointing
// hand over it and a focus frame when it has the keyboard focus. A click, Enter, Return or Space
// presses it, and so does the mnemonic of its text (an ampersand before a letter).
#pragma once

#include <QAbstractButton>

class LinkButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit LinkButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
