// The detailed view window: the JEEP report in a memo.
#pragma once

#include <QDialog>

class QPlainTextEdit;

class TfmView : public QDialog {
    Q_OBJECT

  public:
    explicit TfmView(QWidget* parent = nullptr);

    QPlainTextEdit* memo() const { return Memo1; }

  private:
    QPlainTextEdit* Memo1;
};
