/*
 * Keeps a rendered copy of the whole group box in frame_. paintEvent draws that copy when there is
 * none or the pixel ratio has changed, then copies just the exposed rectangles, while a resize or
 * a change event empties it so that the next paint draws it afresh.
 */
#include "widgets/group_frame.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

void CGroupFrame::DrawFrame()
{
    const qreal ratio = devicePixelRatioF();
    frame_ = QPixmap(size() * ratio);
    frame_.setDevicePixelRatio(ratio);
    frame_.fill(Qt::transparent);
    QPainter painter(&frame_);
    // What a painter on the widget itself would start with.
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.setBackground(palette().brush(backgroundRole()));
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // What QGroupBox::paintEvent draws, into the picture instead.
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}

void CGroupFrame::paintEvent(QPaintEvent* event)
{
    if (frame_.isNull() || frame_.devicePixelRatio() != devicePixelRatioF())
        DrawFrame();
    const qreal ratio = frame_.devicePixelRatio();
    QPainter painter(this);
    // The source rectangle is in the picture's device pixels: at ratio 2, a field's rectangle at
    // (10, 4) of 30x8 is read from (20, 8) of 60x16.
    for (const QRect& rect : event->region())
        painter.drawPixmap(QRectF(rect), frame_, QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
}

void CGroupFrame::changeEvent(QEvent* event)
{
    frame_ = QPixmap();
    QGroupBox::changeEvent(event);
}

void CGroupFrame::resizeEvent(QResizeEvent* event)
{
    frame_ = QPixmap();
    QGroupBox::resizeEvent(event);
}
