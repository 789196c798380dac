#pragma once
#include <QColor>

// Contrast of text and lines against what they are drawn on, by the WCAG 2
// formula: (L1 + 0.05) / (L2 + 0.05) of the relative luminances, 1 to 21.
// What the lines and marks of a plot need; body text needs 4.5.
inline constexpr double kGraphicContrast = 3.0;

double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);

// Black or white, whichever stands out more on `background`.
QColor TextColourOn(const QColor& background);

// `wanted`, made darker or lighter (its hue kept) until it reaches `ratio`
// against `background`; black or white when no shade of it does.
QColor ShadeReadableOn(const QColor& background, const QColor& wanted, double ratio);
