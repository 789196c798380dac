// Pictures of the main window with its counter-view button and of the counter
// view with a few minutes of data and a plot, for the README:
// counter_view_screenshots <folder>. Run on the offscreen platform.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QPixmap>
#include <QTableView>
#include <cstdio>

#include "app/counter_view.h"
#include "link/port_discovery.h"
#include "res/dialogs_main.h"
#include "support/gui_test_support.h"

namespace {

// Five minutes of a busy bus with a few errors, at five answers a second.
void FeedMinutes(CCounterView& view)
{
    StatusCounters counters{};
    counters.can1[0] = 0xFFFFFFFFu - 3000u; // wraps during the run
    PollTime at = PollTime::Now();
    at.steady -= std::chrono::minutes(5);
    at.wall -= std::chrono::minutes(5);
    for (int i = 0; i < 5 * 60 * 5; ++i) {
        at.steady += std::chrono::milliseconds(200);
        at.wall += std::chrono::milliseconds(200);
        const uint32_t burst = (i / 150) % 2 == 0 ? 9u : 3u;
        counters.can0[0] += 7 + burst;
        counters.can0[1] += 5 + (i % 7);
        counters.can1[0] += 5 + burst;
        counters.can1[1] += 7;
        if (i % 400 == 0)
            counters.can0[7] += 1;
        if (i == 900)
            counters.can1[9] += 2;
        view.OnPollAnswered(at, counters);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    QApplication& app = guitest::Application();
    (void)app;
    sim::VirtualRepeater repeater;
    if (!repeater.Start())
        return 1;
    g_portNames = {repeater.PortPath()};
    g_portCount = 1;
    COrvalenDlg window;
    guitest::ShowPolling(window);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    window.grab().save(folder + QStringLiteral("/main-window.png"));

    window.OnCounterView();
    CCounterView& view = *window.CounterView();
    window.Control<QAbstractButton>(res::idc::Monitor)->click();
    QAbstractItemModel* model = view.findChild<QTableView*>(QStringLiteral("counterTable"))->model();
    for (int row : {0, 1, 12, 13})
        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    view.OnPollingStarted();
    FeedMinutes(view);
    view.OnPollingStopped(PollingStop::User);
    view.hide();
    view.show();
    guitest::WaitUntil([&] { return false; }, 300);
    view.grab().save(folder + QStringLiteral("/counter-view.png"));
    std::puts("saved");
    return 0;
}
