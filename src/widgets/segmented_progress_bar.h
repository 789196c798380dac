#pragma once
#include <QProgressBar>

// A progress bar that fills in blocks with gaps between them, as the classic
// segmented progress control does, whatever the platform style would draw:
// a one-pixel border, the background, and blocks in the highlight colour.
class CSegmentedProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit CSegmentedProgressBar(QWidget* parent = nullptr);

    static constexpr int kGapPixels = 2;
    // A block is two thirds as wide as the bar is high inside its border.
    static int BlockWidth(int innerHeight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FilledWidth(int innerWidth) const;
};
