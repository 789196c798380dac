// Writes the program's icon as a Windows .ico file, for the resource of
// orvalen.exe and the installer's shortcut: the same drawing (artwork.cpp) as
// the window's icon, one PNG image per size (Windows reads PNG inside .ico):
//   windows_icon OUTPUT.ico SIZE...
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>
#include <vector>

#include "widgets/artwork.h"

namespace {

void PutLittleEndian(QByteArray& out, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

QByteArray PngOf(int size)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    AppIconPixmap(size).save(&buffer, "PNG");
    return png;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: windows_icon OUTPUT.ico SIZE...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::vector<int> sizes;
    std::vector<QByteArray> images;
    for (int i = 2; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0 || size > 256) {
            std::fprintf(stderr, "windows_icon: a size is 1 to 256, not %s\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
        images.push_back(PngOf(size));
    }
    QByteArray ico;
    PutLittleEndian(ico, 0, 2); // reserved
    PutLittleEndian(ico, 1, 2); // an icon, not a cursor
    PutLittleEndian(ico, static_cast<unsigned>(sizes.size()), 2);
    unsigned offset = 6 + 16 * static_cast<unsigned>(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        // 256 is written as 0: the field is one byte.
        PutLittleEndian(ico, static_cast<unsigned>(sizes[i] % 256), 1);
        PutLittleEndian(ico, static_cast<unsigned>(sizes[i] % 256), 1);
        PutLittleEndian(ico, 0, 2);  // no palette, reserved
        PutLittleEndian(ico, 1, 2);  // planes
        PutLittleEndian(ico, 32, 2); // bits per pixel
        PutLittleEndian(ico, static_cast<unsigned>(images[i].size()), 4);
        PutLittleEndian(ico, offset, 4);
        offset += static_cast<unsigned>(images[i].size());
    }
    for (const QByteArray& image : images)
        ico.append(image);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()) {
        std::fprintf(stderr, "windows_icon: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
