/*
 * Measures how far two colours stand apart and finds one that stands out enough. Colour channels
 * become a luminance, two luminances a ratio, and the two functions that choose a colour compare
 * such ratios.
 */
#include "widgets/contrast.h"

#include <cmath>

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The order of the arguments does not matter: black and white give 1.05 / 0.05 = 21 either
    // way.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColourOn(const QColor& background)
{
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}

// The first shade to reach `ratio` wins, in lightness steps of 12. Black and white contrast about
// equally at a luminance of 0.18 (0.23 / 0.05 = 4.6, 1.05 / 0.23 = 4.57), so the shade moves
// towards the end with more room. The fallback is not tested against `ratio`.
QColor ShadeReadableOn(const QColor& background, const QColor& wanted, double ratio)
{
    if (ContrastRatio(background, wanted) >= ratio)
        return wanted;
    // On a light background the shade goes darker, on a dark one lighter.
    const bool darken = RelativeLuminance(background) > 0.18;
    QColor shade = wanted.toHsl();
    for (int step = 0; step < 20; ++step) {
        const int lightness = shade.lightness();
        shade.setHsl(shade.hslHue(), shade.hslSaturation(),
                     darken ? std::max(0, lightness - 12) : std::min(255, lightness + 12));
        if (ContrastRatio(background, shade) >= ratio)
            return shade.toRgb();
    }
    return TextColourOn(background);
}
