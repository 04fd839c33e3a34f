#include "guide.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "accessible.h"
#include "hintname.h"
#include "kmsensorlabel.h"
#include "texts.h"
#include "uppercase.h"
#include "view.h"

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Notes keep their lines joined by carriage returns; a message box breaks lines at line feeds.
QString noteText(std::string_view note) {
    QString text = qs(note);
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

QString captionText(const vin::Caption& caption) {
    std::string out;
    vin::AppendRendered(out, caption);
    return QString::fromStdString(out);
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

// A field caption as a screen reader says it: without the colon and the blanks around it.
QString accessibleCaption(std::string_view caption) {
    QString text = qs(caption).trimmed();
    if (text.endsWith(QChar(':'))) {
        text.chop(1);
    }
    return text.trimmed();
}

// A result label is as wide as the widest caption it can ever show, so the window never has to
// grow or cut a text while the user types.
int widestCaption(const vin::Page& page, vin::LabelIndex label, const QFontMetrics& metrics) {
    int widest = 0;
    for (const std::string& caption : vin::PossibleCaptions(page, label)) {
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(caption)));
    }
    return widest;
}

}  // namespace

QColor TfmGuide::activeCaptionColor() {
    return {0x00, 0x00, 0x80};
}

TfmGuide::TfmGuide(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    installAccessibility();
    setObjectName("fmGuide");
    setWindowTitle(qs(vin::kTitle));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    outer->addWidget(Panel1);

    auto* panelLayout = new QVBoxLayout(Panel1);
    pcVin = new QTabWidget(Panel1);
    pcVin->setObjectName("pcVin");
    pcVin->setUsesScrollButtons(false);
    pcVin->tabBar()->setExpanding(false);
    panelLayout->addWidget(pcVin);

    for (const vin::Page* page : vin::Pages()) {
        pcVin->addTab(buildPage(*page), qs(page->tab));
    }
    pcVin->setCurrentIndex(pcVin->count() - 1);  // the JEEP page
    // The VIN can be typed at once, on whichever page is shown.
    connect(pcVin, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < pages_.size()) {
            pages_[static_cast<std::size_t>(index)].edit->setFocus();
        }
    });
    pages_.back().edit->setFocus();

    panelLayout->addWidget(buildFooter());

    layout()->setSizeConstraint(QLayout::SetFixedSize);

    fmView = new TfmView(this);
    fmView->hide();
}

QWidget* TfmGuide::buildPage(const vin::Page& page) {
    const bool jeep = &page == &vin::kJeep;  // its own rows, a view button and a report
    auto* sheet = new QWidget(pcVin);
    sheet->setObjectName(qs(page.sheet));
    auto* layout = new QVBoxLayout(sheet);

    // The edit box and the heading.
    auto* top = new QHBoxLayout;
    auto* edit = new QLineEdit(sheet);
    edit->setObjectName(qs(page.edit));
    edit->setValidator(new UpperCaseValidator(edit));
    // A line edit holds 32767 characters unless told otherwise; only the JEEP box has a limit.
    edit->setMaxLength(page.max_length != 0 ? static_cast<int>(page.max_length)
                                            : std::numeric_limits<int>::max());
    // A VIN needs no text shaping; without it a pasted text of a million characters is laid out
    // several times faster.
    QFont editFont = edit->font();
    editFont.setStyleStrategy(QFont::PreferNoShaping);
    edit->setFont(editFont);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(20, QChar('W'))));
    // A screen reader names the box after its page: "VIN-номер Audi".
    edit->setAccessibleName(qs(vin::EditName(page)));
    top->addWidget(edit);

    auto* heading = plainLabel(qs(page.heading), sheet);
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    headingFont.setBold(true);
    headingFont.setItalic(true);
    heading->setFont(headingFont);
    setTextColor(heading, activeCaptionColor());
    top->addSpacing(6);
    top->addWidget(heading);
    top->addStretch(1);
    if (jeep) {
        sbView = new QToolButton(sheet);
        sbView->setObjectName("sbView");
        sbView->setAutoRaise(true);
        sbView->setIcon(viewButtonIcon());
        sbView->setToolTip(qs(vin::kViewTitle));
        nameAfterHint(sbView);
        connect(sbView, &QToolButton::clicked, this, &TfmGuide::sbViewClick);
        top->addWidget(sbView);
    }
    layout->addLayout(top);

    // The frame with the rows and the location button.
    auto* frame = new QFrame(sheet);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* rows = new QGridLayout(frame);
    rows->setVerticalSpacing(2);
    rows->setHorizontalSpacing(4);

    PageWidgets widgets;
    widgets.page = &page;
    widgets.edit = edit;

    QFont resultFont = font();
    resultFont.setBold(!jeep);
    const QFontMetrics resultMetrics(resultFont);

    int gridRow = 0;
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        const vin::Row& row = page.rows[i];
        if (page.separator != 0 && i == page.separator) {
            auto* line = new QFrame(frame);
            line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            rows->addWidget(line, gridRow++, 0, 1, 3);
        }
        auto* caption = plainLabel(qs(row.caption), frame);
        auto* result = plainLabel(qs(row.first), frame);
        result->setObjectName(qs(row.label));
        result->setFont(resultFont);
        result->setTextInteractionFlags(Qt::TextSelectableByMouse);
        result->setMinimumWidth(
            widestCaption(page, static_cast<vin::LabelIndex>(i), resultMetrics));
        if (row.highlighted) {
            setTextColor(result, activeCaptionColor());
        }
        caption->setBuddy(result);
        result->setAccessibleName(accessibleCaption(row.caption));
        if (jeep) {
            // JEEP results stand in one column.
            rows->addWidget(caption, gridRow, 0);
            rows->addWidget(result, gridRow, 1);
        } else {
            // A result follows its own caption.
            auto* pair = new QHBoxLayout;
            pair->setSpacing(4);
            pair->addWidget(caption);
            pair->addWidget(result);
            pair->addStretch(1);
            rows->addLayout(pair, gridRow, 0, 1, 3);
        }
        widgets.labels.push_back(result);
        ++gridRow;
    }
    rows->setColumnStretch(2, 1);

    auto* button = new QPushButton(qs(vin::kLocationButton), frame);
    button->setObjectName(qs(page.button));
    QFont buttonFont = button->font();
    buttonFont.setBold(true);
    button->setFont(buttonFont);
    setTextColor(button, activeCaptionColor());
    rows->setRowMinimumHeight(gridRow++, 6);
    rows->addWidget(button, gridRow, 0, 1, 3);

    layout->addWidget(frame);
    layout->addStretch(1);

    setTabOrder(edit, button);
    connectHandlers(page, edit, button);
    pages_.push_back(std::move(widgets));
    return sheet;
}

QWidget* TfmGuide::buildFooter() {
    auto* footer = new QWidget(this);
    auto* grid = new QGridLayout(footer);
    grid->setContentsMargins(4, 0, 4, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(plainLabel(qs(vin::kWebCaption), footer), 0, 0);
    grid->addWidget(plainLabel(qs(vin::kMailCaption), footer), 1, 0);

    KmSensorLabel1 = new TKmSensorLabel(footer);
    KmSensorLabel1->setObjectName("KmSensorLabel1");
    KmSensorLabel1->setText(qs(vin::kWebAddress));
    KmSensorLabel2 = new TKmSensorLabel(footer);
    KmSensorLabel2->setObjectName("KmSensorLabel2");
    KmSensorLabel2->setText(qs(vin::kMailAddress));
    KmSensorLabel1->setAccessibleName(qs(vin::kWebName));
    KmSensorLabel2->setAccessibleName(qs(vin::kMailName));
    for (TKmSensorLabel* link : {KmSensorLabel1, KmSensorLabel2}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setFocusPolicy(Qt::TabFocus);
        link->setOnColor(activeCaptionColor());
        link->setOnSize(link->font().pointSize());
        link->setOnName(link->font().family());
        link->setOnStyle(TKmSensorLabel::Underline);
    }
    connect(KmSensorLabel1, &TKmSensorLabel::clicked, this, &TfmGuide::KmSensorLabel1Click);
    connect(KmSensorLabel2, &TKmSensorLabel::clicked, this, &TfmGuide::KmSensorLabel2Click);
    grid->addWidget(KmSensorLabel1, 0, 1);
    grid->addWidget(KmSensorLabel2, 1, 1);
    grid->setColumnStretch(2, 1);
    return footer;
}

// The handlers carry the names that the registry gives; a page whose handler is missing is a
// programming error caught at start.
void TfmGuide::connectHandlers(const vin::Page& page, QLineEdit* edit, QWidget* button) {
    const QMetaObject* meta = metaObject();
    const auto slot = [&](std::string_view name) {
        const int index = meta->indexOfSlot(QByteArray(name.data(), qsizetype(name.size())) + "()");
        if (index < 0) {
            qFatal("TfmGuide has no handler %.*s", int(name.size()), name.data());
        }
        return meta->method(index);
    };
    const QMetaMethod textChanged = QMetaMethod::fromSignal(&QLineEdit::textChanged);
    const QMetaMethod clicked = QMetaMethod::fromSignal(&QPushButton::clicked);
    connect(edit, textChanged, this, slot(page.change_handler));
    connect(button, clicked, this, slot(page.click_handler));
}

TfmGuide::PageWidgets& TfmGuide::widgetsOf(const vin::Page& page) {
    return *std::find_if(
        pages_.begin(), pages_.end(), [&](const PageWidgets& w) { return w.page == &page; });
}

void TfmGuide::decode(const vin::Page& page) {
    PageWidgets& widgets = widgetsOf(page);
    const QString text = widgets.edit->text();
    text_.clear();
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        char32_t c = it->unicode();
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        text_.push_back(c);
    }
    vin::Decode(page, text_, result_);
    for (std::size_t i = 0; i < widgets.labels.size(); ++i) {
        widgets.labels[i]->setText(captionText(result_.labels[i]));
    }
    if (&page == &vin::kJeep) {
        QStringList lines;
        for (const vin::ReportLine& line : result_.Report()) {
            lines.append(qs(line.prefix) + captionText(line.value));
        }
        fmView->memo()->setPlainText(lines.join(QChar('\n')));
    }
}

void TfmGuide::showNote(const vin::Page& page) {
    QMessageBox::information(this, qs(vin::kNoteTitle), noteText(page.note), QMessageBox::Ok);
}

void TfmGuide::Edit1Change() {
    decode(vin::kAudi);
}
void TfmGuide::Edit2Change() {
    decode(vin::kBmw);
}
void TfmGuide::Edit3Change() {
    decode(vin::kLada);
}
void TfmGuide::Edit4Change() {
    decode(vin::kMercedes);
}
void TfmGuide::Edit5Change() {
    decode(vin::kSeat);
}
void TfmGuide::Edit6Change() {
    decode(vin::kSkoda);
}
void TfmGuide::Edit7Change() {
    decode(vin::kVolkswagen);
}
void TfmGuide::Edit8Change() {
    decode(vin::kVolvo);
}
void TfmGuide::Edit9Change() {
    decode(vin::kOpel);
}
void TfmGuide::Edit10Change() {
    decode(vin::kToyota);
}
void TfmGuide::Edit11Change() {
    decode(vin::kNissan);
}
void TfmGuide::edJeepChange() {
    decode(vin::kJeep);
}

void TfmGuide::BitBtn1Click() {
    showNote(vin::kAudi);
}
void TfmGuide::BitBtn2Click() {
    showNote(vin::kBmw);
}
void TfmGuide::BitBtn3Click() {
    showNote(vin::kLada);
}
void TfmGuide::BitBtn4Click() {
    showNote(vin::kMercedes);
}
void TfmGuide::BitBtn5Click() {
    showNote(vin::kOpel);
}
void TfmGuide::BitBtn6Click() {
    showNote(vin::kSeat);
}
void TfmGuide::BitBtn7Click() {
    showNote(vin::kSkoda);
}
void TfmGuide::BitBtn8Click() {
    showNote(vin::kVolkswagen);
}
void TfmGuide::BitBtn9Click() {
    showNote(vin::kVolvo);
}
void TfmGuide::BitBtn10Click() {
    showNote(vin::kToyota);
}
void TfmGuide::BitBtn11Click() {
    showNote(vin::kNissan);
}
void TfmGuide::btJEEPClick() {
    showNote(vin::kJeep);
}

void TfmGuide::sbViewClick() {
    fmView->exec();
}

// A missing browser or mail program shows nothing: the result of the open is not used.
void TfmGuide::KmSensorLabel1Click() {
    QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + qs(vin::kWebAddress)));
}
void TfmGuide::KmSensorLabel2Click() {
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + qs(vin::kMailAddress)));
}
