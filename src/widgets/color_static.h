#pragma once
#include <QColor>
#include <QFont>
#include <QLabel>

// A static text with its own background fill, text colour and font. Every
// change repaints at once, so a message is on screen before the caller starts
// a blocking exchange.
class CColorStatic : public QLabel {
    Q_OBJECT
public:
    explicit CColorStatic(QWidget* parent = nullptr);

    void SetBackgroundColor(const QColor& color);
    void SetTextColor(const QColor& color);
    void SetTextFont(const QFont& font);
    void SetText(const QString& text);

    QColor BackgroundColor() const { return background_; }
    QColor TextColor() const { return textColor_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_; // invalid: the dialog's own colour shows through
    QColor textColor_{Qt::black};
};

// The status lines' font: Arial, 12 pixels, semi-bold, with a Hangul face
// for the glyphs Arial lacks.
QFont StatusLineFont();
