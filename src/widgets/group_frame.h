#pragma once
#include <QGroupBox>
#include <QPixmap>

// A group box that draws its frame and title once into a picture and copies
// them from there. Fields inside a group repaint whenever their text changes
// (the status counters five times a second), and every such repaint would
// otherwise draw the frame and lay out the title again beneath the field.
class CGroupFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit CGroupFrame(const QString& title, QWidget* parent = nullptr) : QGroupBox(title, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DrawFrame();

    QPixmap frame_;
};
