// The desktop program logging its counters until it is killed: the main
// window polls the virtual repeater, the counter view logs every poll to the
// file named as the first argument. Used by the test that kills it.
#include <QAbstractButton>
#include <QApplication>
#include <cstdio>

#include "app/counter_view.h"
#include "link/port_discovery.h"
#include "res/dialogs_main.h"
#include "support/gui_test_support.h"
#include "widgets/file_dialog.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    QApplication& app = guitest::Application();
    sim::VirtualRepeater repeater;
    if (!repeater.Start())
        return 1;
    g_portNames = {repeater.PortPath()};
    g_portCount = 1;
    const QString path = QString::fromLocal8Bit(argv[1]);
    SetSaveFileHook([&](QWidget*, const SaveFileRequest&) { return path; });

    COrvalenDlg window;
    window.show();
    QCoreApplication::processEvents();
    window.Control<QAbstractButton>(res::idc::Open)->click();
    window.OnCounterView();
    window.findChild<QAbstractButton*>(QStringLiteral("logButton"))->click();
    window.Control<QAbstractButton>(res::idc::Monitor)->click();
    if (!window.PortOpen() || !window.Monitoring() || !window.CounterView()->Logging())
        return 1;
    std::puts("logging");
    std::fflush(stdout);
    return app.exec();
}
