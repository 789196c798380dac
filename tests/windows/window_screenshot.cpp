// The window as Windows draws it, for the README: run under Wine on an X
// display with the windows platform, it starts the window in the given
// language on the given port, opens the link, polls for a moment, then writes
// the window's frame on the screen ("x y width height") to GEOMETRY and stays
// up a few seconds more, so the caller can take the picture from the X side
// (Wine's own screen grab gives black in a virtual desktop):
//   window_screenshot GEOMETRY en|ko COMn
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTimer>

#include <cstdio>

#include "app/language.h"
#include "app/main_dlg.h"
#include "link/port_discovery.h"
#include "res/dialogs_main.h"
#include "support/gui_basics.h"

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_screenshot GEOMETRY en|ko COMn\n");
        return 2;
    }
    QApplication application(argc, argv);
    const std::optional<Language> language = LanguageFromCode(argv[2]);
    if (!language) {
        std::fprintf(stderr, "window_screenshot: no language %s\n", argv[2]);
        return 2;
    }
    InstallLanguage(*language);
    BuildPortNameList();
    COrvalenDlg window;
    window.show();
    auto* ports = window.Control<QComboBox>(res::idc::PortList);
    ports->setCurrentIndex(ports->findText(QString::fromLocal8Bit(argv[3])));
    guitest::ShowPolling(window);
    guitest::WaitUntil([] { return false; }, 1500);
    const QRect frame = window.frameGeometry();
    QFile geometry(QString::fromLocal8Bit(argv[1]));
    const QByteArray text =
        QStringLiteral("%1 %2 %3 %4\n").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()).toLatin1();
    if (!geometry.open(QIODevice::WriteOnly) || geometry.write(text) != text.size() || !geometry.flush()) {
        std::fprintf(stderr, "window_screenshot: could not write %s\n", argv[1]);
        return 1;
    }
    geometry.close();
    guitest::WaitUntil([] { return false; }, 3000);
    return 0;
}
