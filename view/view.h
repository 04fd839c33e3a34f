// The detailed view window: the JEEP report in a memo, with a tool panel that toggles between
// full screen and normal size and closes the window.
#pragma once

#include <QDialog>
#include <QIcon>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QToolButton;

class TfmView : public QDialog {
    Q_OBJECT

  public:
    // What the window says, given by its owner.
    struct Texts {
        QString title;       // the window's title, also the memo's accessible name
        QString fullScreen;  // the toggle's hint in normal size
        QString normalSize;  // the toggle's hint in full screen
        QString close;       // the exit button's hint
    };

    explicit TfmView(Texts texts, QWidget* parent = nullptr);

    QPlainTextEdit* memo() const { return Memo1; }

    // Centres the window on its owner each time it is shown in its normal size.
    void setVisible(bool visible) override;

  public slots:
    // Between full screen (maximized) and normal size; the toggle shows what a click brings.
    void sbResizeWindowClick();
    // The only way out: hides the window and ends a modal showing.
    void sbExitClick();

    // Escape and the window manager's close request leave the window open.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void showSizeState();

    QFrame* pnTool;
    QLabel* imWindow;
    QLabel* imMonitor;
    QFrame* pnToolRight;
    QToolButton* sbResizeWindow;
    QToolButton* sbExit;
    QFrame* pnClient;
    QPlainTextEdit* Memo1;

    Texts texts_;
    QIcon windowPicture_;
    QIcon monitorPicture_;
    bool exiting_ = false;
    bool sized_ = false;
};

// The picture of the JEEP page's button that opens this window: a page of text.
QIcon viewButtonIcon();
