/*
 * Draws the panel of a line edit by way of the pixmap cache. On a miss the base style renders the
 * panel into a pixmap stored under a key of the frame's look and the device's pixel ratio; hit or
 * miss, the pixmap is then copied into place. Other elements and empty frames go straight to the
 * base style.
 */
#include "widgets/panel_cache_style.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionFrame>

namespace {

// The position is left out of the key, so equal fields at different places share one pixmap;
// whatever else changes the look must be part of it.
QString PanelKey(const QStyleOptionFrame& frame, qreal ratio)
{
    return QStringLiteral("orvalen-panel-%1x%2-%3-%4-%5-%6-%7")
        .arg(frame.rect.width())
        .arg(frame.rect.height())
        .arg(int(frame.state))
        .arg(frame.lineWidth)
        .arg(int(frame.features))
        .arg(frame.palette.cacheKey())
        .arg(ratio);
}

} // namespace

CPanelCacheStyle* CPanelCacheStyle::Shared()
{
    static CPanelCacheStyle* style = [] {
        auto* made = new CPanelCacheStyle;
        made->setParent(qApp);
        return made;
    }();
    return style;
}

void CPanelCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_PanelLineEdit || !frame || frame->rect.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QString key = PanelKey(*frame, ratio);
    QPixmap panel;
    if (!QPixmapCache::find(key, &panel)) {
        panel = QPixmap(frame->rect.size() * ratio);
        panel.setDevicePixelRatio(ratio);
        panel.fill(Qt::transparent);
        // The pixmap begins at (0, 0), so the frame is moved there for drawing.
        QStyleOptionFrame atOrigin = *frame;
        atOrigin.rect.moveTo(0, 0);
        QPainter onPanel(&panel);
        if (widget) {
            onPanel.setFont(widget->font());
            onPanel.setPen(widget->palette().color(widget->foregroundRole()));
        }
        QProxyStyle::drawPrimitive(element, &atOrigin, &onPanel, widget);
        onPanel.end();
        QPixmapCache::insert(key, panel);
    }
    painter->drawPixmap(frame->rect.topLeft(), panel);
}
