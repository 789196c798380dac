// Writes the program's icon into the PNG files of the hicolor icon theme, so
// the desktop menu shows the same drawing (artwork.cpp) as the window:
//   render_icon OUTPUT_DIR ICON_NAME SIZE...
// gives OUTPUT_DIR/<SIZE>x<SIZE>/apps/ICON_NAME.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

#include "widgets/artwork.h"

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_icon OUTPUT_DIR ICON_NAME SIZE...\n");
        return 2;
    }
    // Drawing needs no display; a build machine usually has none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    const QString iconName = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(outputDir).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, iconName);
        if (size <= 0 || !QDir().mkpath(folder) || !AppIconPixmap(size).save(file, "PNG")) {
            std::fprintf(stderr, "render_icon: could not write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
