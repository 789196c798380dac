// Pictures of the main window with its counter-view button and of the counter
// view with a few minutes of data and a plot, in both languages and in a
// light and a dark palette, for the README: counter_view_screenshots <folder>.
// Run on the offscreen platform.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QPixmap>
#include <QTableView>
#include <QMouseEvent>
#include <cstdio>

#include "app/counter_plot.h"
#include "app/counter_view.h"
#include "app/counter_view_test_support.h"
#include "app/language.h"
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

// The counter view after five minutes, four counters ticked and the pointer
// reading the plot, saved as <folder>/<name>.png.
void TakeView(const QString& folder, const QString& name)
{
    COrvalenDlg window;
    window.show();
    window.OnCounterView();
    CCounterView& view = *window.CounterView();
    view.resize(1000, 940);
    QAbstractItemModel* model = view.findChild<QTableView*>(QStringLiteral("counterTable"))->model();
    for (int row : {0, 1, 12, 13})
        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    view.OnPollingStarted();
    FeedMinutes(view);
    view.OnPollingStopped(PollingStop::User);
    guitest::WaitUntil([&] { return false; }, 300);
    auto* plot = view.findChild<CounterPlot*>(QStringLiteral("counterPlot"));
    const QRect area = plot->PlotArea();
    const QPointF pointer(area.left() + area.width() * 4 / 5, area.top() + area.height() / 3);
    QMouseEvent move(QEvent::MouseMove, pointer, plot->mapToGlobal(pointer), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &move);
    guitest::WaitUntil([&] { return false; }, 100);
    view.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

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
    const QString folder = QString::fromLocal8Bit(argv[1]);
    {
        COrvalenDlg window;
        guitest::ShowPolling(window);
        window.grab().save(folder + QStringLiteral("/main-window.png"));
    }

    const QPalette light = app.palette();
    const struct {
        Language language;
        bool dark;
        const char* name;
    } shots[] = {
        {Language::Korean, false, "counter-view"},
        {Language::English, false, "counter-view-en"},
        {Language::Korean, true, "counter-view-dark"},
        {Language::English, true, "counter-view-en-dark"},
    };
    for (const auto& shot : shots) {
        InstallLanguage(shot.language);
        QApplication::setPalette(shot.dark ? guitest::DarkPalette() : light);
        QCoreApplication::processEvents();
        TakeView(folder, QLatin1String(shot.name));
    }
    std::puts("saved");
    return 0;
}
