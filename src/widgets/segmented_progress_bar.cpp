#include "widgets/segmented_progress_bar.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int kBorder = 1;
constexpr int kPadding = 1; // between the border and the blocks

} // namespace

CSegmentedProgressBar::CSegmentedProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
}

int CSegmentedProgressBar::BlockWidth(int innerHeight)
{
    return std::max(1, innerHeight * 2 / 3);
}

int CSegmentedProgressBar::FilledWidth(int innerWidth) const
{
    const long long span = static_cast<long long>(maximum()) - minimum();
    if (span <= 0 || value() < minimum())
        return 0;
    const long long done = std::min<long long>(value(), maximum()) - minimum();
    return static_cast<int>(done * innerWidth / span);
}

void CSegmentedProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect();
    painter.fillRect(frame, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));

    const QRect inner = frame.adjusted(kBorder + kPadding, kBorder + kPadding, -kBorder - kPadding, -kBorder - kPadding);
    if (inner.isEmpty())
        return;
    const int block = BlockWidth(inner.height());
    const int filled = FilledWidth(inner.width());
    const QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Highlight);
    // Every block that the filled width reaches is drawn whole, clipped only
    // by the end of the bar, so any progress shows at least one block.
    for (int x = 0; x < filled; x += block + kGapPixels) {
        const int width = std::min(block, inner.width() - x);
        painter.fillRect(QRect(inner.left() + x, inner.top(), width, inner.height()), colour);
    }
}
