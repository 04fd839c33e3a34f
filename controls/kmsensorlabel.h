// A label that looks like a link while the mouse pointer is over it: on entering it saves its
// font and text colour and puts on the hover look (OnColor, OnSize, OnName, OnStyle); on leaving
// it puts the saved font and colour back, whatever was done to them in between.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>

class TKmSensorLabel : public QLabel {
    Q_OBJECT

  public:
    enum FontStyle {
        Bold = 0x1,
        Italic = 0x2,
        Underline = 0x4,
        StrikeOut = 0x8,
    };
    Q_DECLARE_FLAGS(FontStyles, FontStyle)
    Q_FLAG(FontStyles)

    // The hover look. Each starts from the label's font at creation (style: underline only).
    Q_PROPERTY(QColor OnColor READ onColor WRITE setOnColor NOTIFY onColorChanged)
    // In whole points, 0 to 255; 0 keeps the label's own size.
    Q_PROPERTY(int OnSize READ onSize WRITE setOnSize NOTIFY onSizeChanged)
    // A font family; empty keeps the label's own family.
    Q_PROPERTY(QString OnName READ onName WRITE setOnName NOTIFY onNameChanged)
    Q_PROPERTY(FontStyles OnStyle READ onStyle WRITE setOnStyle NOTIFY onStyleChanged)

    explicit TKmSensorLabel(QWidget* parent = nullptr);

    QColor onColor() const { return onColor_; }
    int onSize() const { return onSize_; }
    QString onName() const { return onName_; }
    FontStyles onStyle() const { return onStyle_; }

    // A value written while the pointer is over the label shows at once.
    void setOnColor(const QColor& color);
    void setOnSize(int points);  // clamped to 0..255
    void setOnName(const QString& family);
    void setOnStyle(FontStyles style);

    bool isHovered() const { return hovered_; }

  signals:
    // A left-button click inside the label, or Enter or Space while it has the keyboard focus.
    void clicked();

    void onColorChanged(const QColor& color);
    void onSizeChanged(int points);
    void onNameChanged(const QString& family);
    void onStyleChanged(TKmSensorLabel::FontStyles style);

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void applyHoverFont();
    void applyHoverColor();
    void restore();

    QColor onColor_;
    int onSize_ = 0;
    QString onName_;
    FontStyles onStyle_ = Underline;

    bool hovered_ = false;
    // While hovered: the font and palette from before the pointer came in, and whether they
    // were the label's own or inherited from its parent.
    QFont savedFont_;
    QPalette savedPalette_;
    bool savedOwnFont_ = false;
    bool savedOwnPalette_ = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TKmSensorLabel::FontStyles)
