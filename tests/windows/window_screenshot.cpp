// A picture of the window as Windows draws it, for the README: run under Wine
// on an X display with the windows platform, it starts the window in the
// given language on the given port, opens the link, polls for a moment and
// saves the screen area of the window with its frame:
//   window_screenshot OUTPUT.png en|ko COMn
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QScreen>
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
        std::fprintf(stderr, "usage: window_screenshot OUTPUT.png en|ko COMn\n");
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
    const QPixmap shot = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "window_screenshot: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
