/*
 * Computes window rectangles that fit a screen's area, and writes and reads a rectangle as
 * "x,y,width,height".
 */
#include "app/window_place.h"

#include <QStringList>
#include <algorithm>

QRect FitInto(const QRect& wanted, const QRect& available)
{
    QRect place(wanted.topLeft(),
                QSize(std::min(wanted.width(), available.width()), std::min(wanted.height(), available.height())));
    // The size is cut first, so the upper bound cannot fall below the lower one, as std::clamp
    // demands. QRect's right() is left + width - 1, hence the + 1: for 0 to 1919 and a width of
    // 800, left is at most 1120.
    place.moveLeft(std::clamp(place.left(), available.left(), available.right() - place.width() + 1));
    place.moveTop(std::clamp(place.top(), available.top(), available.bottom() - place.height() + 1));
    return place;
}

QRect CentredPlace(const QSize& size, const QRect& available, double share)
{
    // At a share of 0.8, 1100 x 600 on a 1280 x 720 area becomes 1024 x 576.
    const QSize most(static_cast<int>(available.width() * share), static_cast<int>(available.height() * share));
    QRect place(QPoint(), size.boundedTo(most));
    place.moveCenter(available.center());
    return place;
}

QString PlaceText(const QRect& place)
{
    return QStringLiteral("%1,%2,%3,%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
}

std::optional<QRect> PlaceFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // x and y may be negative, as on a screen left of the main one; a size may not.
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}
