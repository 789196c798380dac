/*
 * Fills its own background under the text that QLabel draws. Each setter first changes the stored
 * colour, palette, font or text and then calls repaint, which paints before it returns, where
 * update would wait for the event loop.
 */
#include "widgets/color_static.h"

#include <QPainter>
#include <QPalette>

CColorStatic::CColorStatic(QWidget* parent) : QLabel(parent)
{
    // Keeps markup in a message from being shown as rich text.
    setTextFormat(Qt::PlainText);
}

void CColorStatic::SetBackgroundColor(const QColor& color)
{
    background_ = color;
    repaint();
}

void CColorStatic::SetTextColor(const QColor& color)
{
    textColor_ = color;
    QPalette palette = this->palette();
    // QLabel draws with the palette's colour; textColor_ only serves the getter.
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
    repaint();
}

void CColorStatic::SetTextFont(const QFont& font)
{
    setFont(font);
    repaint();
}

void CColorStatic::SetText(const QString& text)
{
    setText(text);
    repaint();
}

void CColorStatic::paintEvent(QPaintEvent* event)
{
    if (background_.isValid()) {
        QPainter painter(this);
        painter.fillRect(rect(), background_);
    }
    QLabel::paintEvent(event);
}

QFont StatusLineFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("NanumGothic"), QStringLiteral("NanumBarunGothic")});
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStyleStrategy(QFont::PreferQuality);
    return font;
}
