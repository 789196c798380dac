#pragma once
#include <QRect>
#include <QString>
#include <optional>

// Where a window of the program opens: a place kept from last time, or a
// default size, always inside the screen's available area (a screen that got
// smaller since, or is gone, must not leave the window out of reach).

// `wanted`, shrunk to fit `available` and then moved inside it.
QRect FitInto(const QRect& wanted, const QRect& available);

// `size` capped at `share` of `available`, centred on it.
QRect CentredPlace(const QSize& size, const QRect& available, double share);

// "x,y,width,height", as the profile keeps a place.
QString PlaceText(const QRect& place);
std::optional<QRect> PlaceFromText(const QString& text);
