// How soon a pulled adapter is reported, and what following the machine's
// ports costs the idle window. orvalen-sim runs as a process of its own
// (paced at 115200 bit/s) and is unplugged with SIGUSR1; each figure is the
// time from that signal to the report:
//   - orvalenctl status --watch: the "went away" line on its stderr;
//   - the window while polling, and while idle with the link open: the link
//     ended (the message line says the port disappeared).
// Then the window's CPU while idle for a while (link open, then a lost port
// awaited), against the same window with nothing open.
//
//   port_loss_bench [rounds] [idle seconds]     (5 rounds, 20 s by default)
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "app/main_dlg.h"
#include "link/port_discovery.h"
#include "res/dialogs_main.h"
#include "widgets/message_box.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoalMs = 500.0;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A simulator with a published name; `link` is that name's path.
bool StartSimulator(QProcess& sim, const QString& name, std::string& link)
{
    sim.start(QStringLiteral(ORVALEN_SIM),
              {QStringLiteral("--pace"), QStringLiteral("115200"), QStringLiteral("--name"), name});
    if (!sim.waitForStarted(5000))
        return false;
    while (!sim.canReadLine()) {
        if (!sim.waitForReadyRead(5000))
            return false;
    }
    sim.readLine();
    link = SimulatorPublishFolder() + "/" + std::to_string(sim.processId()) + "-" + name.toStdString();
    return true;
}

// Runs the event loop until `done` holds, looking every millisecond; false
// after 20 s.
bool RunUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Lets the event loop sleep for `ms`, as an idle window does.
void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Unplug(QProcess& sim)
{
    ::kill(static_cast<pid_t>(sim.processId()), SIGUSR1);
}

// orvalenctl's report: from SIGUSR1 to the "went away" line.
double CliRound(QProcess& sim, const std::string& link)
{
    QProcess cli;
    cli.start(QStringLiteral(ORVALENCTL),
              {QStringLiteral("-p"), QString::fromStdString(link), QStringLiteral("status"), QStringLiteral("--watch"),
               QStringLiteral("--reconnect"), QStringLiteral("--csv")});
    if (!cli.waitForStarted(5000))
        return -1;
    // Errors are what is awaited; the rows are drained as they come.
    cli.setReadChannel(QProcess::StandardError);
    Pause(1000);
    const Clock::time_point pulled = Clock::now();
    Unplug(sim);
    QByteArray err;
    double ms = -1;
    for (int look = 0; look < 200 && ms < 0; ++look) {
        cli.waitForReadyRead(100);
        err += cli.readAllStandardError();
        cli.readAllStandardOutput();
        if (err.contains("went away"))
            ms = MsSince(pulled);
    }
    Unplug(sim); // plugged back in; the watch goes on
    for (int look = 0; look < 200 && !err.contains("is back"); ++look) {
        cli.waitForReadyRead(100);
        err += cli.readAllStandardError();
        cli.readAllStandardOutput();
    }
    cli.terminate();
    cli.waitForFinished(5000);
    return ms;
}

// The window's report: from SIGUSR1 to the link ended.
double WindowRound(COrvalenDlg& window, QProcess& sim, bool polling)
{
    window.Control<QAbstractButton>(res::idc::Open)->click();
    if (!window.PortOpen())
        return -1;
    if (polling)
        window.Control<QAbstractButton>(res::idc::Monitor)->click();
    Pause(500);
    const Clock::time_point pulled = Clock::now();
    Unplug(sim);
    if (!RunUntil([&] { return !window.PortOpen(); }))
        return -1;
    const double ms = MsSince(pulled);
    Unplug(sim); // plugged back in
    Pause(500);
    return ms;
}

double IdleCpuPercent(int seconds)
{
    const double before = CpuSeconds();
    const Clock::time_point start = Clock::now();
    Pause(seconds * 1000);
    return 100.0 * (CpuSeconds() - before) / (MsSince(start) / 1000.0);
}

void Report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    if (ms.empty() || ms.front() < 0) {
        std::printf("%-38s failed\n", what);
        return;
    }
    std::printf("%-38s median %6.1f ms, worst %6.1f ms (goal < %.0f ms)\n", what, ms[ms.size() / 2], ms.back(),
                kGoalMs);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int idleSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir profile;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profile.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, profile.path());
    SetMessageBoxHook([](QWidget*, const QString& text, MessageIcon, const QString&) {
        std::fprintf(stderr, "message box: %s\n", text.toStdString().c_str());
    });

    QProcess sim;
    std::string link;
    if (!StartSimulator(sim, QStringLiteral("loss-bench"), link)) {
        std::fprintf(stderr, "could not start %s\n", ORVALEN_SIM);
        return 1;
    }
    std::vector<double> cli, polling, idle;
    for (int round = 0; round < rounds; ++round)
        cli.push_back(CliRound(sim, link));

    g_portNames = {link};
    g_portCount = 1;
    COrvalenDlg window;
    window.show();
    QCoreApplication::processEvents();
    for (int round = 0; round < rounds; ++round) {
        polling.push_back(WindowRound(window, sim, true));
        idle.push_back(WindowRound(window, sim, false));
    }
    Report("orvalenctl status --watch", cli);
    Report("window, polling", polling);
    Report("window, idle with the link open", idle);

    const double closedCpu = IdleCpuPercent(idleSeconds);
    window.Control<QAbstractButton>(res::idc::Open)->click();
    const double openCpu = IdleCpuPercent(idleSeconds);
    Unplug(sim);
    RunUntil([&] { return !window.PortOpen(); });
    const double awaitingCpu = IdleCpuPercent(idleSeconds);
    std::printf("window idle CPU over %d s: nothing open %.3f %%, link open %.3f %%, lost port awaited %.3f %%\n",
                idleSeconds, closedCpu, openCpu, awaitingCpu);
    sim.terminate();
    sim.waitForFinished(5000);
    return 0;
}
