/*
 * Paints the program's icon and logo with QPainter. One routine draws the mark for both, with its
 * measures taken as fractions of the box's width, so the mark keeps its proportions at each size.
 * ResourcePixmap leads from a template's resource number to the finished picture.
 */
#include "widgets/artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "res/dialog_template.h"
#include "res/texts_app.h"
#include "widgets/ui_text.h"

namespace {

const QColor kDeepBlue(22, 52, 110);
const QColor kBrightBlue(46, 110, 196);
const QColor kSignalOrange(245, 150, 30);
const QColor kGrey(110, 114, 120);

// A rounded blue tile with a ring between two channel dots: two CAN lines
// joined by the repeater. dist/orvalen.svg draws the same mark for the
// desktop menu; keep both in step.
void DrawMark(QPainter& painter, const QRectF& box)
{
    // Only the width sets the scale, so the box should be square.
    const qreal s = box.width();
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, kBrightBlue);
    fill.setColorAt(1, kDeepBlue);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, s * 0.2, s * 0.2);

    const QPointF centre = box.center();
    // The pen straddles the outline: in a box 30 wide the radius is 7.2 and the pen 3.3, so the
    // ring covers 5.55 to 8.85 from the centre.
    painter.setPen(QPen(Qt::white, std::max(1.0, s * 0.11)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, s * 0.24, s * 0.24);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kSignalOrange);
    // The dots are drawn after the ring because they just overlap its rim: a dot reaches 0.21 of
    // the width inwards, the ring begins at 0.205.
    const qreal dot = std::max(1.0, s * 0.09);
    painter.drawEllipse(QPointF(box.left() + s * 0.12, centre.y()), dot, dot);
    painter.drawEllipse(QPointF(box.right() - s * 0.12, centre.y()), dot, dot);
}

} // namespace

QPixmap AppIconPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of half a pixel leaves room for the smoothed edge; at size 32 the mark spans 0.5
    // to 31.5.
    DrawMark(painter, QRectF(0, 0, size, size).adjusted(0.5, 0.5, -0.5, -0.5));
    return pixmap;
}

QIcon AppIcon()
{
    QIcon icon;
    for (int size : kIconSizes)
        icon.addPixmap(AppIconPixmap(size));
    return icon;
}

QPixmap LogoPixmap()
{
    QPixmap pixmap(kLogoWidth, kLogoHeight);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    DrawMark(painter, QRectF(6, 7, 30, 30));

    QFont lettering;
    lettering.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"), QStringLiteral("NanumGothic")});
    // Sized in pixels, not points, so the lettering fits the fixed logo area at any screen
    // resolution.
    lettering.setPixelSize(27);
    lettering.setBold(true);
    painter.setFont(lettering);
    painter.setPen(kDeepBlue);
    painter.drawText(QRect(42, 2, kLogoWidth - 44, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Orvalen"));

    QFont tagline;
    tagline.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"), QStringLiteral("NanumGothic")});
    tagline.setPixelSize(9);
    painter.setFont(tagline);
    painter.setPen(kGrey);
    painter.drawText(QRect(6, 39, kLogoWidth - 12, 13), Qt::AlignLeft | Qt::AlignVCenter, QtText(kTextLogoTagline));
    return pixmap;
}

QPixmap ResourcePixmap(int resourceId)
{
    if (resourceId == res::kIconApp)
        return AppIconPixmap(32);
    if (resourceId == res::kBitmapLogo)
        return LogoPixmap();
    return QPixmap();
}
