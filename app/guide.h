// The main window: the twelve make pages built from the page registry, and the footer links.
// The window holds no decoding knowledge: its change handlers hand the edit box's text to the
// page's decoder and show the captions that come back.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "pages.h"

class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TfmView;
class TKmSensorLabel;

class TfmGuide : public QWidget {
    Q_OBJECT

  public:
    explicit TfmGuide(QWidget* parent = nullptr);

    TfmView* view() const { return fmView; }

    // The colour of an active title bar, for headings, buttons and the model labels.
    static QColor activeCaptionColor();

  public slots:
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit5Change();
    void Edit6Change();
    void Edit7Change();
    void Edit8Change();
    void Edit9Change();
    void Edit10Change();
    void Edit11Change();
    void edJeepChange();

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void BitBtn10Click();
    void BitBtn11Click();
    void btJEEPClick();

    void sbViewClick();

    void KmSensorLabel1Click();
    void KmSensorLabel2Click();

  private:
    struct PageWidgets {
        const vin::Page* page = nullptr;
        QLineEdit* edit = nullptr;
        std::vector<QLabel*> labels;
    };

    QWidget* buildPage(const vin::Page& page);
    QWidget* buildFooter();
    void connectHandlers(const vin::Page& page, QLineEdit* edit, QWidget* button);
    PageWidgets& widgetsOf(const vin::Page& page);

    // Runs the page's decoder over its edit box's text and shows the result.
    void decode(const vin::Page& page);
    // Shows the page's location note in an information box.
    void showNote(const vin::Page& page);

    QTabWidget* pcVin = nullptr;
    QToolButton* sbView = nullptr;
    TKmSensorLabel* KmSensorLabel1 = nullptr;
    TKmSensorLabel* KmSensorLabel2 = nullptr;
    TfmView* fmView = nullptr;
    std::vector<PageWidgets> pages_;
    std::u32string text_;  // reused between keystrokes
    vin::Result result_;
};
