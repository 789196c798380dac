#pragma once
#include <QProxyStyle>

// The application's style, with the frame of a line edit drawn once per
// size, state and palette and copied from the pixmap cache afterwards. A
// read-only field whose text changes five times a second would otherwise
// stroke its rounded frame anew every time.
class CPanelCacheStyle : public QProxyStyle {
    Q_OBJECT
public:
    // One instance for every field that uses it, made on first use.
    static CPanelCacheStyle* Shared();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};
