#include "view.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TfmView::TfmView(QWidget* parent) : QDialog(parent), Memo1(new QPlainTextEdit(this)) {
    setObjectName("fmView");
    setWindowTitle(QStringLiteral("Подробный просмотр"));
    Memo1->setObjectName("Memo1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    resize(508, 385);
}
